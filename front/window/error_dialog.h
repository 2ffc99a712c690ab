// A Yes/No question with the stop icon, asked modally. The result is the button: 1 for
// Yes, 2 for No; Esc and the close box answer No.
#pragma once

#include <QDialog>
#include <QString>

class ErrorDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kYes = 1;
  static constexpr int kNo = 2;

  ErrorDialog(QWidget* parent, const QString& message);

  const QString& Message() const { return message_; }

  void reject() override;

 private:
  QString message_;
};
