// The error box, asked modally: a Yes/No question, whose result is the button (1 for Yes,
// 2 for No; Esc and the close box answer No), or a report with one OK button. It bears the
// stop icon, or the warning icon for what is not an error but must be known. The message
// can be selected and copied.
#pragma once

#include <QDialog>
#include <QString>

class ErrorDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kYes = 1;
  static constexpr int kNo = 2;
  enum class Buttons { YesNo, Ok };
  enum class Icon { Stop, Warning };

  ErrorDialog(QWidget* parent, const QString& message, Buttons buttons = Buttons::YesNo,
              Icon icon = Icon::Stop);

  const QString& Message() const { return message_; }

  void reject() override;

 private:
  QString message_;
};
