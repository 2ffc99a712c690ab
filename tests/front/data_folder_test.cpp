/*
 * Tests that DataFolder puts its folder under a base root's User_Data/Velquist/TORRIVAN when that
 * root takes files, and otherwise in the XDG data home the fixture expects, creating whichever one
 * it uses. They also check which file name each kind maps to. Each test sets the fixture's base
 * root before constructing a DataFolder.
 */
#include "front/storage/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temporary_user_folders.h"

namespace {

namespace fs = std::filesystem;

class DataFolderTest : public dorvelle::test::TemporaryUserFolders {};

TEST_F(DataFolderTest, WithoutABaseFolderUsesTheXdgDataHome) {
  const DataFolder folder;
  EXPECT_EQ(folder.Path(), ExpectedDataFolder());
  EXPECT_TRUE(fs::is_directory(ExpectedDataFolder())) << "created, the data home included";
}

TEST_F(DataFolderTest, AWritableBaseFolderHoldsTheData) {
  const fs::path base = Root() / "stick";
  fs::create_directory(base);
  SetBaseRoot(base);
  const DataFolder folder;
  EXPECT_EQ(folder.Path(), base / "User_Data" / "Velquist" / "TORRIVAN");
  EXPECT_TRUE(fs::is_directory(folder.Path()));
  // Writability is probed with a file that must not remain next to the data.
  EXPECT_FALSE(fs::exists(base / "User_Data" / "Wtest.txt")) << "the probe file is removed";
  EXPECT_FALSE(fs::exists(ExpectedDataFolder()));
}

TEST_F(DataFolderTest, ABaseFolderThatTakesNoFilesFallsBackToTheDataHome) {
  const fs::path not_a_folder = Root() / "plain_file";
  std::ofstream(not_a_folder) << "x";
  for (const fs::path& base : {not_a_folder, Root() / "absent" / "drive"}) {
    SetBaseRoot(base);
    EXPECT_EQ(DataFolder().Path(), ExpectedDataFolder()) << base;
  }
  // Falling back must not create the missing parents of the absent base.
  EXPECT_FALSE(fs::exists(Root() / "absent"));
}

TEST_F(DataFolderTest, FileNamesByKind) {
  const DataFolder folder;
  struct Case {
    int kind;
    const char* name;
  };
  // Only kinds 1 to 3 have names of their own, and 2 and 3 share one; 0, 4 and -1 show that any
  // other kind, negative included, falls to Work.mem.
  const Case cases[] = {{1, "UData.mem"},
                        {2, "ApplicationData.ini"},
                        {3, "ApplicationData.ini"},
                        {0, "Work.mem"},
                        {4, "Work.mem"},
                        {-1, "Work.mem"}};
  for (const Case& c : cases) EXPECT_EQ(folder.DataFilePath(c.kind), ExpectedDataFolder() / c.name) << c.kind;
}

}  // namespace
