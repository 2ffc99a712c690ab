/*
 * Checks how application settings are split between an ini file, with [AppState] and
 * [ApplicationData] sections, and a profile file read with QSettings under one group prefix.
 * ReadSetting returns single values by id, an AppSettings built with true loads every stored
 * value, and WriteSetting and SaveWindowPositions store them. Window rectangles, the two positions
 * and the version text go to the profile, and the tests check that storing them creates no ini
 * file. The fixture supplies the user folders, and the defaults test relies on them holding no
 * stored files.
 */
#include "front/storage/app_settings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/file_contents.h"
#include "tests/support/temporary_user_folders.h"

namespace {

namespace fs = std::filesystem;

class AppSettingsTest : public dorvelle::test::TemporaryUserFolders {
 protected:
  // The data folder is created first because the stream does not create directories; the file is
  // opened in binary mode and truncated, so each call replaces the whole ini with exactly `text`.
  void StoreIni(const std::string& text) const {
    fs::create_directories(ExpectedDataFolder());
    std::ofstream(IniFile(), std::ios::binary) << text;
  }
  std::string IniText() const { return dorvelle::test::FileText(IniFile()); }
  // Reads and writes the profile with the same format and group prefix as the code under test, so
  // a value stored here is one the loader finds.
  QVariant ProfileValue(const QString& key) const {
    return QSettings(QString::fromStdString(ProfileFile().string()), QSettings::IniFormat)
        .value("TORRIVAN/" + key);
  }
  void StoreProfile(const QString& key, const QVariant& value) const {
    QSettings(QString::fromStdString(ProfileFile().string()), QSettings::IniFormat)
        .setValue("TORRIVAN/" + key, value);
  }
};

TEST_F(AppSettingsTest, ReadSettingFromTheIniFile) {
  struct Case {
    const char* stored;  // [AppState] line, or "" for none
    int id;
    int32_t expected;
  };
  // KEYLOGFONT must lie between 6 and 72, so 5, 73 and a non-number fall back to 24. The key
  // "osupdate" is matched whatever its case, spaces around "=" and the value are accepted, and
  // negative values are kept. Positions are read only from the profile, and ids with no single
  // value, 99 included, give 0.
  const Case cases[] = {
      {"KEYLOGFONT=5", SettingId::KeyLogFontSize, 24},
      {"KEYLOGFONT=73", SettingId::KeyLogFontSize, 24},
      {"KEYLOGFONT=6", SettingId::KeyLogFontSize, 6},
      {"KEYLOGFONT=72", SettingId::KeyLogFontSize, 72},
      {"KEYLOGFONT=big", SettingId::KeyLogFontSize, 24},
      {"", SettingId::KeyLogFontSize, 24},
      {"CAPTZOOM=7", SettingId::CaptureZoom, 7},
      {"", SettingId::CaptureZoom, 1},
      {"CAPTDOT=1", SettingId::CaptureDotMode, 1},
      {"", SettingId::UpdateNotification, 1},
      {"osupdate=0", SettingId::UpdateNotification, 0},
      {"", SettingId::AnswerDigits, 23},
      {"ANS_DIGITS=10", SettingId::AnswerDigits, 10},
      {"RAM_BACKUP=1", SettingId::RamBackup, 1},
      {"QR_ZOOM = 3 ", SettingId::QrZoom, 3},
      {"POPUPDISP=-2", SettingId::PopupDisplayShown, -2},
      {"", SettingId::PopupDisplayShown, 0},
      {"SIZE_MAXZOOM=1", SettingId::MaxZoomSize, 1},
      {"FRAME=1", SettingId::CaptureFrame, 1},
      // The two positions live in the profile, whatever the ini file says.
      {"POS_TOP=5", SettingId::TopPosition, 0},
      {"POS_LEFT=5", SettingId::LeftPosition, 0},
      // Ids without a stored single value.
      {"", SettingId::MainWindowRect, 0},
      {"", SettingId::VersionText, 0},
      {"", SettingId::KeyLogWindowRect, 0},
      {"", 99, 0},
  };
  for (const Case& c : cases) {
    // Each case rewrites the whole ini file, so a key stored by an earlier case cannot leak into a
    // later one.
    StoreIni(std::string("[AppState]\n") + c.stored + "\n");
    EXPECT_EQ(ReadSetting(c.id), c.expected) << '"' << c.stored << "\" id " << c.id;
  }
}

TEST_F(AppSettingsTest, PositionsGoToTheApplicationProfile) {
  AppSettings settings(false);
  settings.top_position = 120;
  settings.left_position = -40;
  settings.WriteSetting(SettingId::TopPosition);
  settings.WriteSetting(SettingId::LeftPosition);
  EXPECT_EQ(ReadSetting(SettingId::TopPosition), 120);
  EXPECT_EQ(ReadSetting(SettingId::LeftPosition), -40);
  EXPECT_EQ(ProfileValue("POS_TOP").toInt(), 120) << "the profile file is " << ProfileFile();
  // Writing positions must not create the ini file; they go only to the profile.
  EXPECT_FALSE(fs::exists(IniFile()));
}

TEST_F(AppSettingsTest, NothingStoredGivesTheDefaults) {
  // With nothing stored, the rectangles stay default, the zooms and update notice are 1, the
  // key-log font is 24 and the answer digits 23.
  const AppSettings s(true);
  EXPECT_EQ(s.main_rect, WinRect{});
  EXPECT_EQ(s.popup_rect, WinRect{});
  EXPECT_EQ(s.keylog_rect, WinRect{});
  EXPECT_EQ(s.qr_rect, WinRect{});
  EXPECT_EQ(s.popup_display_shown, 0);
  EXPECT_EQ(s.capture_frame, 0);
  EXPECT_EQ(s.capture_dot_mode, 0);
  EXPECT_EQ(s.update_notification, 1);
  EXPECT_EQ(s.capture_zoom, 1);
  EXPECT_EQ(s.top_position, 0);
  EXPECT_EQ(s.left_position, 0);
  EXPECT_EQ(s.version_text, QString());
  EXPECT_EQ(s.max_zoom_size, 0);
  EXPECT_EQ(s.keylog_font_size, 24);
  EXPECT_EQ(s.qr_zoom, 1);
  EXPECT_EQ(s.answer_digits, 23);
  EXPECT_EQ(s.ram_backup, 0);
}

TEST_F(AppSettingsTest, LoadingReadsBothStores) {
  StoreIni(
      "[AppState]\nPOPUPDISP=1\nFRAME=1\nCAPTDOT=1\nCAPTZOOM=3\nQR_ZOOM=4\nOSUPDATE=0\nSIZE_MAXZOOM=1\n"
      "KEYLOGFONT=48\nANS_DIGITS=10\nRAM_BACKUP=1\n");
  StoreProfile("POS_TOP", 11);
  StoreProfile("POS_LEFT", 12);
  StoreProfile("R_VER", "2.01");
  // Prefixes in the order main, popup, QR and key-log; the n-th gets values 10n + 1 to 10n + 4, so
  // each rectangle shows which keys it was loaded from.
  const char* prefixes[] = {"M_DISPPOS_", "DISPPOS_", "QRPOS_", "KEYLOGPOS_"};
  for (int n = 0; n < 4; ++n) {
    const QString p = prefixes[n];
    StoreProfile(p + "X1", 10 * n + 1);
    StoreProfile(p + "Y1", 10 * n + 2);
    StoreProfile(p + "X2", 10 * n + 3);
    StoreProfile(p + "Y2", 10 * n + 4);
  }
  const AppSettings s(true);
  EXPECT_EQ(s.main_rect, (WinRect{1, 2, 3, 4}));
  EXPECT_EQ(s.popup_rect, (WinRect{11, 12, 13, 14}));
  EXPECT_EQ(s.qr_rect, (WinRect{21, 22, 23, 24}));
  EXPECT_EQ(s.keylog_rect, (WinRect{31, 32, 33, 34}));
  EXPECT_EQ(s.popup_display_shown, 1);
  EXPECT_EQ(s.capture_frame, 1);
  EXPECT_EQ(s.capture_dot_mode, 1);
  EXPECT_EQ(s.capture_zoom, 3);
  EXPECT_EQ(s.qr_zoom, 4);
  EXPECT_EQ(s.update_notification, 0);
  EXPECT_EQ(s.max_zoom_size, 1);
  EXPECT_EQ(s.keylog_font_size, 48);
  EXPECT_EQ(s.top_position, 11);
  EXPECT_EQ(s.left_position, 12);
  EXPECT_EQ(s.version_text, "2.01");
  EXPECT_EQ(s.answer_digits, 23) << "not loaded with the record";
  EXPECT_EQ(s.ram_backup, 0) << "not loaded with the record";
}

TEST_F(AppSettingsTest, WriteSettingWritesDecimalTextToAppState) {
  // CAPTDOT is stored by hand and must survive, since writing CaptureDotMode with 0 adds no line.
  StoreIni("[AppState]\nCAPTDOT=1\n");  // set by hand
  AppSettings s(false);
  s.popup_display_shown = 1;
  s.capture_frame = 1;
  s.capture_dot_mode = 0;
  s.capture_zoom = 2;
  s.qr_zoom = -3;
  s.update_notification = 0;
  s.keylog_font_size = 12;
  s.max_zoom_size = 1;
  s.answer_digits = 10;
  s.ram_backup = 1;
  for (int id :
       {SettingId::PopupDisplayShown, SettingId::CaptureFrame, SettingId::CaptureDotMode,
        SettingId::CaptureZoom, SettingId::QrZoom, SettingId::UpdateNotification, SettingId::KeyLogFontSize,
        SettingId::MaxZoomSize, SettingId::AnswerDigits, SettingId::RamBackup})
    s.WriteSetting(id);
  // New keys are appended after the existing line in the order they were written, as decimal text;
  // -3 is written as "-3".
  EXPECT_EQ(IniText(),
            "[AppState]\nCAPTDOT=1\nPOPUPDISP=1\nFRAME=1\nCAPTZOOM=2\nQR_ZOOM=-3\nOSUPDATE=0\nKEYLOGFONT=12\n"
            "SIZE_MAXZOOM=1\nANS_DIGITS=10\nRAM_BACKUP=1\n");
  EXPECT_EQ(ReadSetting(SettingId::CaptureDotMode), 1) << "CAPTDOT is never written";
}

TEST_F(AppSettingsTest, WindowRectanglesRoundTripThroughTheProfile) {
  AppSettings s(false);
  s.main_rect = {10, 20, 810, 620};
  s.popup_rect = {-1920, 0, -1000, 400};
  s.qr_rect = {5, 6, 7, 8};
  s.keylog_rect = {100, 200, 300, 400};
  // CaptureZoom is passed as well, and storing it as a window kind writes nothing, so no ini file
  // appears.
  for (int kind : {SettingId::MainWindowRect, SettingId::PopupDisplayRect, SettingId::QrWindowRect,
                   SettingId::KeyLogWindowRect, SettingId::CaptureZoom})
    s.SaveWindowPositions(kind);
  EXPECT_FALSE(fs::exists(IniFile())) << "the key-log rectangle is kept with the others";

  AppSettings loaded(false);
  struct Case {
    int kind;
    WinRect expected;
    WinRect AppSettings::*member;
  };
  const Case cases[] = {
      {SettingId::MainWindowRect, s.main_rect, &AppSettings::main_rect},
      {SettingId::PopupDisplayRect, s.popup_rect, &AppSettings::popup_rect},
      {SettingId::QrWindowRect, s.qr_rect, &AppSettings::qr_rect},
      {SettingId::KeyLogWindowRect, s.keylog_rect, &AppSettings::keylog_rect},
  };
  for (const Case& c : cases) {
    WinRect out;
    // LoadWindowRect fills both the given rectangle and the matching member, checked here through
    // a member pointer.
    loaded.LoadWindowRect(out, c.kind);
    EXPECT_EQ(out, c.expected) << "kind " << c.kind;
    EXPECT_EQ(loaded.*c.member, c.expected) << "kind " << c.kind;
  }
  WinRect untouched{1, 1, 1, 1};
  // A kind that is not a window leaves the given rectangle as it was.
  loaded.LoadWindowRect(untouched, SettingId::CaptureZoom);
  EXPECT_EQ(untouched, (WinRect{1, 1, 1, 1})) << "not a window kind";
  // A full load also reads back the key-log rectangle saved through the profile.
  EXPECT_EQ(AppSettings(true).keylog_rect, s.keylog_rect);
}

TEST_F(AppSettingsTest, WriteSettingOfARectangleOrTheVersion) {
  AppSettings s(false);
  s.main_rect = {1, 2, 3, 4};
  s.version_text = "1.10";
  s.WriteSetting(SettingId::MainWindowRect);
  s.WriteSetting(SettingId::VersionText);
  const AppSettings loaded(true);
  EXPECT_EQ(loaded.main_rect, s.main_rect);
  EXPECT_EQ(loaded.version_text, "1.10");
  EXPECT_FALSE(fs::exists(IniFile()));
}

TEST_F(AppSettingsTest, ApplicationDataIsReadAsItStands) {
  ApplicationDataRecord empty;
  // With no ini file the call still returns 1, version stays -1 and the strings stay empty.
  EXPECT_EQ(ReadApplicationData(empty), 1);
  EXPECT_EQ(empty.version, -1);
  EXPECT_EQ(empty.dir, "");

  StoreIni(
      "[ApplicationData]\n"
      "VERSION=3\n"
      "Dir=C:\\Program Files\\QUELD\\Velquist;backup,old\\\n"
      "HELP=help;1.chm\n"
      "Country=FR\n"
      "MANUAL=https://example.invalid/manual?a=1,b=2\n"
      "IniFile=\\\\server\\share\\x.ini\n");
  ApplicationDataRecord record;
  // Values are kept exactly as written: semicolons, commas, backslashes and a second "=" are not
  // split or unescaped.
  EXPECT_EQ(ReadApplicationData(record), 1);
  EXPECT_EQ(record.result, 1);
  EXPECT_EQ(record.version, 3);
  EXPECT_EQ(record.dir, "C:\\Program Files\\QUELD\\Velquist;backup,old\\");
  EXPECT_EQ(record.help, "help;1.chm");
  EXPECT_EQ(record.country, "FR");
  EXPECT_EQ(record.manual, "https://example.invalid/manual?a=1,b=2");
  EXPECT_EQ(record.ini_file, "\\\\server\\share\\x.ini");

  std::string text = "stale";
  // Section and key names are matched whatever their case; a missing key returns false and clears
  // the string, replacing "stale".
  EXPECT_TRUE(ReadIniString("applicationdata", "country", text));
  EXPECT_EQ(text, "FR");
  EXPECT_FALSE(ReadIniString("ApplicationData", "Absent", text));
  EXPECT_EQ(text, "");
}

}  // namespace
