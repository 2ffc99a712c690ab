// Points the XDG data and configuration homes at a fresh temporary folder for the life of
// a test, so that the data folder, the settings file and the application profile of the
// host are the test's own. Also gives the program the application name under which the
// profile and the user-memory file are kept.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <optional>
#include <string>

#include "front/storage/data_folder.h"

namespace dorvelle::test {

class TemporaryUserFolders : public ::testing::Test {
 protected:
  static constexpr char kApplicationName[] = "dorvelle_test";

  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    saved_data_ = Saved("XDG_DATA_HOME");
    saved_config_ = Saved("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath("data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath("config")));
    saved_name_ = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(kApplicationName);
    SetBaseRoot({});
  }
  void TearDown() override {
    SetBaseRoot({});
    QCoreApplication::setApplicationName(saved_name_);
    Restore("XDG_DATA_HOME", saved_data_);
    Restore("XDG_CONFIG_HOME", saved_config_);
  }

  std::filesystem::path Root() const { return QFile::encodeName(dir_.path()).toStdString(); }
  // Where the data folder must be when no base folder is chosen.
  std::filesystem::path ExpectedDataFolder() const {
    return Root() / "data" / "QUELD" / "User_Data" / "Velquist" / "TORRIVAN";
  }
  // The settings file in that data folder.
  std::filesystem::path IniFile() const { return ExpectedDataFolder() / "ApplicationData.ini"; }
  std::filesystem::path ProfileFile() const {
    std::filesystem::path file = Root() / "config" / "QUELD" / "NIMBRO" / "VELQUIST" / kApplicationName;
    return file += ".conf";
  }

 private:
  static std::optional<QByteArray> Saved(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qgetenv(name);
  }
  static void Restore(const char* name, const std::optional<QByteArray>& value) {
    if (value)
      qputenv(name, *value);
    else
      qunsetenv(name);
  }

  QTemporaryDir dir_;
  std::optional<QByteArray> saved_data_;
  std::optional<QByteArray> saved_config_;
  QString saved_name_;
};

}  // namespace dorvelle::test
