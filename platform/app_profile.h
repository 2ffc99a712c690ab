// The application profile: the place of the settings that the program kept in the
// registry under HKEY_CURRENT_USER\Software\<registry key>\<application name>\<section>.
// Here it is the ini file <XDG config home>/<registry key>/<application name>.conf, one
// group per section, read and written like the settings file (profile_ini.h). The
// application name is the Qt application's name. A folder, a FIFO or an oversized file in
// its place is neither read nor written, and the user is told once: reads give their
// fallbacks.
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <utility>

namespace platform {

class AppProfile {
 public:
  // The registry key as the program names it, levels separated by backslashes.
  explicit AppProfile(const QString& registry_key);

  std::filesystem::path FilePath() const;

  // A missing or non-numeric value gives the fallback.
  int32_t ReadInt(const QString& section, const QString& key, int32_t fallback) const;
  QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
  // False when the profile could not be written.
  bool WriteInt(const QString& section, const QString& key, int32_t value) const;
  bool WriteString(const QString& section, const QString& key, const QString& value) const;
  // Several values of one section in one write: each write of the file is made safe on the
  // disk, which costs far more than the values.
  bool WriteInts(const QString& section, std::initializer_list<std::pair<QString, int32_t>> values) const;

 private:
  QString registry_key_;
};

}  // namespace platform
