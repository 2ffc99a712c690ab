/*
 * Reads and writes the host's settings through four tables. One holds plain values with a
 * fallback, one holds a value kept within a range, one pairs each writable value with the record
 * member it comes from, and one names the window rectangles by key prefix. Each value goes either
 * to [AppState] of the ini file in the data folder or, for the two positions, the version text and
 * the rectangles, to section TORRIVAN of the application profile. The ini path and the profile
 * handle are built anew on every access, so no state is kept between calls. Only ini writes check
 * DataFolderReadOnly.
 */
#include "front/storage/app_settings.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "front/app/application_identity.h"
#include "front/storage/data_folder.h"
#include "platform/app_profile.h"
#include "platform/profile_ini.h"

namespace {

constexpr char kIniSection[] = "AppState";
const QString kProfileSection = QStringLiteral("TORRIVAN");

// One readable setting: its id, its key, and the value returned when the key is absent.
struct ValueRow {
  int id;
  const char* key;
  int32_t fallback;
};

// ReadSetting searches this table before kRangedTable, and an id found here never reaches a range
// check, so KEYLOGFONT must stay out of it.
constexpr ValueRow kValueTable[] = {
    {SettingId::PopupDisplayShown, "POPUPDISP", 0},
    {SettingId::CaptureFrame, "FRAME", 0},
    {SettingId::CaptureDotMode, "CAPTDOT", 0},
    {SettingId::CaptureZoom, "CAPTZOOM", 1},
    {SettingId::TopPosition, "POS_TOP", 0},
    {SettingId::LeftPosition, "POS_LEFT", 0},
    {SettingId::QrZoom, "QR_ZOOM", 1},
    {SettingId::UpdateNotification, "OSUPDATE", 1},
    {SettingId::MaxZoomSize, "SIZE_MAXZOOM", 0},
    {SettingId::AnswerDigits, "ANS_DIGITS", 23},
    {SettingId::RamBackup, "RAM_BACKUP", 0},
};

struct RangedRow {
  int id;
  const char* key;
  int32_t fallback;
  int32_t minimum;
  int32_t maximum;
};

// A stored font size outside 6 to 72 gives the fallback: 100 reads as 24, while 6 and 72 read as
// themselves.
constexpr RangedRow kRangedTable[] = {{SettingId::KeyLogFontSize, "KEYLOGFONT", 24, 6, 72}};

// member points at the record field whose value is written under key.
struct WriteRow {
  int id;
  const char* key;
  int32_t AppSettings::*member;
};

// CAPTDOT has no row: the program never writes it.
constexpr WriteRow kWriteTable[] = {
    {SettingId::PopupDisplayShown, "POPUPDISP", &AppSettings::popup_display_shown},
    {SettingId::CaptureFrame, "FRAME", &AppSettings::capture_frame},
    {SettingId::CaptureZoom, "CAPTZOOM", &AppSettings::capture_zoom},
    {SettingId::TopPosition, "POS_TOP", &AppSettings::top_position},
    {SettingId::LeftPosition, "POS_LEFT", &AppSettings::left_position},
    {SettingId::QrZoom, "QR_ZOOM", &AppSettings::qr_zoom},
    {SettingId::UpdateNotification, "OSUPDATE", &AppSettings::update_notification},
    {SettingId::KeyLogFontSize, "KEYLOGFONT", &AppSettings::keylog_font_size},
    {SettingId::MaxZoomSize, "SIZE_MAXZOOM", &AppSettings::max_zoom_size},
    {SettingId::AnswerDigits, "ANS_DIGITS", &AppSettings::answer_digits},
    {SettingId::RamBackup, "RAM_BACKUP", &AppSettings::ram_backup},
};

// prefix is followed by X1, Y1, X2 and Y2 to form the four profile keys, so M_DISPPOS_ gives
// M_DISPPOS_X1 through M_DISPPOS_Y2.
struct RectRow {
  int kind;
  const char* prefix;
  WinRect AppSettings::*member;
};

// All four rectangles live in the profile, the key-log window's too: it is read from
// there, so that is where it must be written for the window to reopen where it was.
constexpr RectRow kRectTable[] = {
    {SettingId::MainWindowRect, "M_DISPPOS_", &AppSettings::main_rect},
    {SettingId::PopupDisplayRect, "DISPPOS_", &AppSettings::popup_rect},
    {SettingId::QrWindowRect, "QRPOS_", &AppSettings::qr_rect},
    {SettingId::KeyLogWindowRect, "KEYLOGPOS_", &AppSettings::keylog_rect},
};

// Linear search; null for any kind that is not one of the four rectangle ids, which the callers
// treat as nothing to do.
const RectRow* FindRect(int kind) {
  for (const RectRow& row : kRectTable)
    if (row.kind == kind) return &row;
  return nullptr;
}

// Only these two values live in the profile; every other key of kValueTable and kRangedTable is in
// the ini file.
bool InProfile(int id) {
  return id == SettingId::TopPosition || id == SettingId::LeftPosition;
}

// A new profile handle for each call, opened on the application's registry key.
platform::AppProfile Profile() {
  return platform::AppProfile(QString::fromLatin1(ApplicationRegistryKey));
}

// Built anew for every access: the folder may have appeared or changed since.
std::filesystem::path IniPath() {
  return DataFolder().DataFilePath(DataFolder::SettingsKind);
}

// Far beyond any desktop, yet small enough that sizes and shifts of a rectangle never
// overflow: a saved position past it is only a position off the screen.
constexpr int32_t kFarthestCoordinate = 1 << 20;

// Each coordinate defaults to 0 when absent and is clamped to ±2^20, so a stored X1 of 5000000
// comes back as 1048576.
WinRect ReadRect(const char* prefix) {
  const platform::AppProfile profile = Profile();
  const QString p = QString::fromLatin1(prefix);
  const auto read = [&](const char* suffix) {
    return std::clamp(profile.ReadInt(kProfileSection, p + suffix, 0), -kFarthestCoordinate, kFarthestCoordinate);
  };
  return WinRect{read("X1"), read("Y1"), read("X2"), read("Y2")};
}

}  // namespace

// Without load the record keeps the member defaults given in the header.
AppSettings::AppSettings(bool load) {
  if (load) LoadAllSettings();
}

void AppSettings::LoadAllSettings() {
  main_rect = ReadRect("M_DISPPOS_");
  popup_display_shown = ReadSetting(SettingId::PopupDisplayShown);
  capture_frame = ReadSetting(SettingId::CaptureFrame);
  capture_dot_mode = ReadSetting(SettingId::CaptureDotMode);
  capture_zoom = ReadSetting(SettingId::CaptureZoom);
  top_position = ReadSetting(SettingId::TopPosition);
  left_position = ReadSetting(SettingId::LeftPosition);
  version_text = Profile().ReadString(kProfileSection, QStringLiteral("R_VER"), QString());
  qr_zoom = ReadSetting(SettingId::QrZoom);
  update_notification = ReadSetting(SettingId::UpdateNotification);
  max_zoom_size = ReadSetting(SettingId::MaxZoomSize);
  keylog_font_size = ReadSetting(SettingId::KeyLogFontSize);
  keylog_rect = ReadRect("KEYLOGPOS_");
  popup_rect = ReadRect("DISPPOS_");
  qr_rect = ReadRect("QRPOS_");
}

// Scans the plain table, then the ranged one, and the first matching row decides the store and the
// fallback. The ini path or profile is built anew on each call, so a value changed on disk is seen
// at once.
int32_t ReadSetting(int id) {
  for (const ValueRow& row : kValueTable) {
    if (row.id != id) continue;
    if (InProfile(id)) return Profile().ReadInt(kProfileSection, QString::fromLatin1(row.key), row.fallback);
    return platform::IniReadInt(IniPath(), kIniSection, row.key, row.fallback);
  }
  for (const RangedRow& row : kRangedTable) {
    if (row.id != id) continue;
    const int32_t value = platform::IniReadInt(IniPath(), kIniSection, row.key, row.fallback);
    return (value < row.minimum || value > row.maximum) ? row.fallback : value;
  }
  return 0;
}

// An id in kWriteTable is written and returns at once. Any other id falls through to
// SaveWindowPositions, which ignores ids that are not rectangles, and then to the version text.
// Ini values are written as decimal text, so 23 becomes "23".
void AppSettings::WriteSetting(int id) const {
  for (const WriteRow& row : kWriteTable) {
    if (row.id != id) continue;
    if (InProfile(id))
      Profile().WriteInt(kProfileSection, QString::fromLatin1(row.key), this->*row.member);
    else if (!DataFolderReadOnly())
      platform::IniWriteString(IniPath(), kIniSection, row.key, std::to_string(this->*row.member));
    return;
  }
  SaveWindowPositions(id);
  if (id == SettingId::VersionText)
    Profile().WriteString(kProfileSection, QStringLiteral("R_VER"), version_text);
}

// All four keys are handed to a single WriteInts call.
void AppSettings::SaveWindowPositions(int kind) const {
  const RectRow* row = FindRect(kind);
  if (!row) return;
  const platform::AppProfile profile = Profile();
  const QString p = QString::fromLatin1(row->prefix);
  const WinRect& rect = this->*row->member;
  profile.WriteInts(kProfileSection,
                    {{p + "X1", rect.left}, {p + "Y1", rect.top}, {p + "X2", rect.right}, {p + "Y2", rect.bottom}});
}

// For an unknown kind neither out nor the record changes; otherwise the clamped rectangle lands in
// both.
void AppSettings::LoadWindowRect(WinRect& out, int kind) {
  const RectRow* row = FindRect(kind);
  if (!row) return;
  this->*row->member = ReadRect(row->prefix);
  out = this->*row->member;
}

// Missing texts come back empty and a missing VERSION comes back as -1. result is set to 1
// whatever the file holds, so the return value tells nothing about whether reading succeeded.
int ReadApplicationData(ApplicationDataRecord& record) {
  const std::filesystem::path ini = IniPath();
  constexpr char kSection[] = "ApplicationData";
  record.result = 1;
  record.version = platform::IniReadInt(ini, kSection, "VERSION", -1);
  record.dir = platform::IniReadString(ini, kSection, "Dir", "");
  record.help = platform::IniReadString(ini, kSection, "HELP", "");
  record.country = platform::IniReadString(ini, kSection, "Country", "");
  record.manual = platform::IniReadString(ini, kSection, "MANUAL", "");
  record.ini_file = platform::IniReadString(ini, kSection, "IniFile", "");
  return record.result;
}

// An empty entry and a missing one both give false, with out left empty.
bool ReadIniString(std::string_view section, std::string_view key, std::string& out) {
  out = platform::IniReadString(IniPath(), section, key, "");
  return !out.empty();
}
