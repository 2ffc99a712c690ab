/*
 * Maps a registry-style profile onto an ini file. FilePath builds the file's place from the
 * registry key and the Qt application name, and the only state kept is that key, so each call
 * rebuilds the path. Each read looks one value up through IniReadValue and falls back when the
 * value is absent. Each write goes through Write, which makes the folders and hands every
 * key-value pair of one section to IniWriteStrings in one call.
 */
#include "platform/app_profile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/profile_ini.h"

namespace platform {

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

bool Write(const std::filesystem::path& file, const QString& section, const Values& values) {
  // The registry key's levels are folders that the configuration home may not have yet.
  std::error_code error;
  // An error making the folders is not returned: only IniWriteStrings's answer decides the result.
  std::filesystem::create_directories(file.parent_path(), error);
  std::vector<IniEntry> entries;
  for (const auto& [key, value] : values) entries.push_back({key, value});
  return IniWriteStrings(file, section.toStdString(), entries);
}

}  // namespace

AppProfile::AppProfile(const QString& registry_key) : registry_key_(registry_key) {}

std::filesystem::path AppProfile::FilePath() const {
  // The configuration home is looked up on every access, as the registry would be.
  QString key = registry_key_;
  // Each level of the key becomes a folder: the key Foo\Bar and the application App give <config
  // home>/Foo/Bar/App.conf.
  key.replace('\\', '/');
  return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' +
                           key + '/' + QCoreApplication::applicationName() + ".conf")
      .toStdString();
}

int32_t AppProfile::ReadInt(const QString& section, const QString& key, int32_t fallback) const {
  const std::optional<std::string> value = IniReadValue(FilePath(), section.toStdString(), key.toStdString());
  if (!value) return fallback;
  bool ok = false;
  // Text that is not a whole number, such as "12abc", an empty value or one beyond int's range,
  // fails toInt and gives the fallback.
  const int32_t number = QString::fromStdString(*value).toInt(&ok);
  return ok ? number : fallback;
}

QString AppProfile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
  const std::optional<std::string> value = IniReadValue(FilePath(), section.toStdString(), key.toStdString());
  // A key present with an empty value gives an empty string, not the fallback.
  return value ? QString::fromStdString(*value) : fallback;
}

bool AppProfile::WriteInt(const QString& section, const QString& key, int32_t value) const {
  return Write(FilePath(), section, {{key.toStdString(), std::to_string(value)}});
}

bool AppProfile::WriteInts(const QString& section,
                           std::initializer_list<std::pair<QString, int32_t>> values) const {
  Values texts;
  // Each number is written as decimal text, in the order given.
  for (const auto& [key, value] : values) texts.emplace_back(key.toStdString(), std::to_string(value));
  return Write(FilePath(), section, texts);
}

bool AppProfile::WriteString(const QString& section, const QString& key, const QString& value) const {
  return Write(FilePath(), section, {{key.toStdString(), value.toStdString()}});
}

}  // namespace platform
