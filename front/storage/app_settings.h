// The host's settings: most values in [AppState] of "ApplicationData.ini" in the
// user-data folder; the window rectangles, the two position values and the version text
// in the application profile, section "TORRIVAN".
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

// A window rectangle as the settings keep it: right and bottom lie one past the window.
struct WinRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const WinRect&) const = default;
};

// Setting ids. The rectangle ids double as the window kinds of SaveWindowPositions.
namespace SettingId {
inline constexpr int MainWindowRect = 0;
inline constexpr int PopupDisplayShown = 2;
inline constexpr int CaptureFrame = 3;
inline constexpr int CaptureDotMode = 4;
inline constexpr int CaptureZoom = 5;
inline constexpr int PopupDisplayRect = 6;
inline constexpr int TopPosition = 7;
inline constexpr int LeftPosition = 8;
inline constexpr int VersionText = 9;
inline constexpr int QrZoom = 10;
inline constexpr int QrWindowRect = 11;
inline constexpr int UpdateNotification = 12;
inline constexpr int MaxZoomSize = 13;
inline constexpr int AnswerDigits = 14;
inline constexpr int RamBackup = 15;
inline constexpr int KeyLogWindowRect = 17;
inline constexpr int KeyLogFontSize = 18;
}  // namespace SettingId

class AppSettings {
 public:
  // Starts from the defaults; with `load` set, reads the stored values (LoadAllSettings).
  explicit AppSettings(bool load);

  void LoadAllSettings();
  // Writes the record's value of the setting to its store. CAPTDOT is never written, nor
  // anything in a read-only data folder.
  void WriteSetting(int id) const;
  // Writes one window rectangle (kinds 0, 6, 11 and 17) to the application profile; any
  // other kind does nothing.
  void SaveWindowPositions(int kind) const;
  // Reads the rectangle of kind 0, 6, 11 or 17 from the application profile into both
  // `out` and the record. Coordinates beyond any screen are brought to a bound that keeps
  // the rectangle's arithmetic within range.
  void LoadWindowRect(WinRect& out, int kind);

  WinRect main_rect;
  int32_t popup_display_shown = 0;
  int32_t capture_frame = 0;
  int32_t capture_dot_mode = 0;
  int32_t update_notification = 1;
  int32_t capture_zoom = 1;
  WinRect popup_rect;
  int32_t top_position = 0;
  int32_t left_position = 0;
  QString version_text;
  int32_t max_zoom_size = 0;
  WinRect keylog_rect;
  int32_t keylog_font_size = 24;
  WinRect qr_rect;
  int32_t qr_zoom = 1;
  // Not read by LoadAllSettings; users call ReadSetting.
  int32_t answer_digits = 23;
  int32_t ram_backup = 0;
};

// The stored value of a setting (not the record's); 0 for an id that has no stored value.
int32_t ReadSetting(int id);

// The [ApplicationData] section that the installation writes.
struct ApplicationDataRecord {
  int result = 0;
  int32_t version = -1;
  std::string dir;
  std::string help;
  std::string country;
  std::string manual;
  std::string ini_file;
};

// Fills the record from the ini file; returns 1.
int ReadApplicationData(ApplicationDataRecord& record);

// Reads a text of the ini file into `out`; true when it is not empty.
bool ReadIniString(std::string_view section, std::string_view key, std::string& out);
