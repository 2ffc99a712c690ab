#include "platform/app_profile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include "platform/whole_file.h"

namespace platform {

namespace {

// A profile holds a few window positions; a file far larger is no profile of ours.
constexpr qint64 kMaxProfileBytes = 1024 * 1024;

// QSettings would block on a FIFO and read any size: only a regular file of plausible size
// (or none yet) is handed to it.
bool Usable(const QString& file) {
  if (platform::IsNonRegularEntry(QFile::encodeName(file).toStdString())) return false;
  const QFileInfo info(file);
  return !info.exists() || info.size() <= kMaxProfileBytes;
}

bool Write(const QString& file, const QString& section, const QString& key, const QVariant& value) {
  if (!Usable(file)) return false;
  QSettings settings(file, QSettings::IniFormat);
  settings.setValue(section + '/' + key, value);
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace

AppProfile::AppProfile(const QString& registry_key) : registry_key_(registry_key) {}

QString AppProfile::FilePath() const {
  // The configuration home is looked up on every access, as the registry would be.
  QString key = registry_key_;
  key.replace('\\', '/');
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' + key + '/' +
         QCoreApplication::applicationName() + ".conf";
}

int32_t AppProfile::ReadInt(const QString& section, const QString& key, int32_t fallback) const {
  const QString file = FilePath();
  if (!Usable(file)) return fallback;
  const QSettings settings(file, QSettings::IniFormat);
  bool ok = false;
  const int32_t value = settings.value(section + '/' + key).toInt(&ok);
  return ok ? value : fallback;
}

QString AppProfile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
  const QString file = FilePath();
  if (!Usable(file)) return fallback;
  const QSettings settings(file, QSettings::IniFormat);
  return settings.value(section + '/' + key, fallback).toString();
}

bool AppProfile::WriteInt(const QString& section, const QString& key, int32_t value) const {
  return Write(FilePath(), section, key, value);
}

bool AppProfile::WriteInts(const QString& section,
                           std::initializer_list<std::pair<QString, int32_t>> values) const {
  QSettings settings(FilePath(), QSettings::IniFormat);
  for (const auto& [key, value] : values) settings.setValue(section + '/' + key, value);
  settings.sync();
  return settings.status() == QSettings::NoError;
}

bool AppProfile::WriteString(const QString& section, const QString& key, const QString& value) const {
  return Write(FilePath(), section, key, value);
}

}  // namespace platform
