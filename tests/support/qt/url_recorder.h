// Stands in for the user's web browser and other URL openers: while it lives, what the
// desktop is asked to open under the given schemes is recorded instead of opened.
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <vector>

namespace dorvelle::test {

class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  explicit UrlRecorder(const QStringList& schemes);
  ~UrlRecorder() override;

  std::vector<QUrl> opened;

 public slots:
  void Open(const QUrl& url);

 private:
  QStringList schemes_;
};

}  // namespace dorvelle::test
