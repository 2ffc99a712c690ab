/*
 * Exercises saving and loading the emulator's RAM to the encrypted UData.mem file in a temporary
 * data folder. Each test fills emu::EmuRam with a seeded pattern, calls SaveUserMemory or
 * LoadUserMemory, and checks either the file or the saved part of RAM. Fixture helpers decrypt a
 * saved file to its plain layout, or encrypt a hand-made layout with the key from DeriveFileKey,
 * so that single bytes can be changed. Cases cover the reference file, rejected headers and
 * checksums, the pass phrase setting, failed saves, permissions, and files that cannot be used at
 * all.
 */
#include "front/storage/user_memory_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "front/storage/data_folder.h"
#include "front/storage/user_memory_file.h"
#include "platform/rc4.h"
#include "runtime/emu_memory.h"
#include "tests/support/file_contents.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/temporary_user_folders.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

void WriteFile(const fs::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Oracle(const char* name) {
  return dorvelle::test::FileBytes(fs::path(DORVELLE_ORACLE_DIR) / "user_memory" / name);
}

// Only the first SavedRamSize bytes go into the file, so comparisons before and after a load look
// at this part alone.
Bytes SavedRam() {
  return Bytes(emu::EmuRam.begin(), emu::EmuRam.begin() + emu::SavedRamSize);
}

// Fills the whole RAM with a pattern that depends on the seed.
void FillRam(unsigned seed) {
  // Different seeds give different contents, so comparing against an earlier snapshot shows
  // whether a load wrote RAM or left it alone.
  for (std::size_t i = 0; i < emu::RamSize; ++i)
    emu::EmuRam[i] = static_cast<uint8_t>((i * 2654435761u + seed * 40503u) >> 11);
}

class UserMemoryStoreTest : public dorvelle::test::TemporaryUserFolders {
 protected:
  void SetUp() override {
    TemporaryUserFolders::SetUp();
    dorvelle::test::ResetMachine();
  }

  fs::path MemoryFile() const { return ExpectedDataFolder() / "UData.mem"; }

  // Plain contents of the file as saved for the current RAM and application name.
  Bytes SavedPlain() {
    // Saving first makes the file match the current RAM and application name; decrypting with the
    // same derived key then yields the plain layout.
    SaveUserMemory();
    Bytes bytes = dorvelle::test::FileBytes(MemoryFile());
    platform::Rc4(DeriveFileKey()).Apply(bytes);
    return bytes;
  }
  // Writes plain contents encrypted, as a file of the program would be.
  void StorePlain(Bytes plain) {
    platform::Rc4(DeriveFileKey()).Apply(plain);
    WriteFile(MemoryFile(), plain);
  }
};

// Replaces the checksum tail so that only the change under test can reject the file.
Bytes Resealed(Bytes plain) {
  plain.resize(plain.size() - 4);
  const uint16_t sum = Checksum16(plain);
  // Appends a fresh tail laid out like the file's own: high byte, zero, low byte, zero.
  plain.insert(plain.end(), {static_cast<uint8_t>(sum >> 8), 0, static_cast<uint8_t>(sum), 0});
  return plain;
}

TEST_F(UserMemoryStoreTest, KeyOfTheDefaultPassPhrase) {
  // tests/oracle/user_memory_file.py: hashlib.sha1(b"PlumVase").digest()[:16].
  const auto key = DeriveFileKey();
  char hex[33] = {};
  // Each key byte becomes two lowercase hex digits; a size of 3 leaves room for snprintf's
  // terminating zero, which the next call overwrites.
  for (std::size_t i = 0; i < key.size(); ++i) std::snprintf(hex + 2 * i, 3, "%02x", key[i]);
  const Bytes expected = Oracle("file_key.txt");
  // The reference key file ends in a newline, hence the appended one.
  EXPECT_EQ(std::string(hex) + "\n", std::string(expected.begin(), expected.end()));
  SaveUserMemory();
  EXPECT_FALSE(fs::exists(IniFile())) << "the default pass phrase is never written into the settings";
}

TEST_F(UserMemoryStoreTest, ReadsAndWritesTheReferenceFileByteForByte) {
  // The header stores the application name, so it must be the one the reference was made for
  // before loading or saving.
  QCoreApplication::setApplicationName("dorvelle_oracle");
  const Bytes reference = Oracle("UData.mem");
  fs::create_directories(ExpectedDataFolder());
  WriteFile(MemoryFile(), reference);
  emu::EmuRam.fill(0xEE);

  ASSERT_TRUE(LoadUserMemory());
  for (std::size_t i = 0; i < emu::SavedRamSize; ++i)
    ASSERT_EQ(emu::EmuRam[i], static_cast<uint8_t>(i * 131 + (i >> 8) * 7 + 0x5A)) << "RAM byte " << i;
  EXPECT_TRUE(std::all_of(emu::EmuRam.begin() + emu::SavedRamSize, emu::EmuRam.end(), [](uint8_t byte) {
    return byte == 0xEE;
  })) << "RAM past the saved part is not the file's";

  fs::remove(MemoryFile());
  // Saving the loaded RAM again must reproduce the reference byte for byte, so layout and
  // encryption must be deterministic.
  SaveUserMemory();
  EXPECT_EQ(dorvelle::test::FileBytes(MemoryFile()), reference);
}

TEST_F(UserMemoryStoreTest, RoundTripBringsTheRamBack) {
  FillRam(1);
  const Bytes saved = SavedRam();
  SaveUserMemory();
  // For the 13-character application name this is 16391 + 52 + 26 + 16 = 16485 bytes.
  EXPECT_EQ(fs::file_size(MemoryFile()), 0x4007u + 52 + 2 * std::string("dorvelle_test").size() + 16);
  FillRam(2);
  ASSERT_TRUE(LoadUserMemory());
  EXPECT_EQ(SavedRam(), saved);
  UserMemoryImage image;
  // LoadEncryptedFile gives the decrypted image, whose leading bytes are the saved RAM.
  ASSERT_TRUE(LoadEncryptedFile(image));
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), image.bytes.begin()));
}

TEST_F(UserMemoryStoreTest, AnInvalidFileLeavesTheRamAsItIs) {
  FillRam(3);
  const Bytes plain = SavedPlain();
  QCoreApplication::setApplicationName("dorvelle_other");
  // A file valid in every respect except the application name in its header.
  const Bytes other_name = SavedPlain();
  QCoreApplication::setApplicationName(kApplicationName);

  Bytes version = plain;
  version[0x4000] = 0x01;  // 0x101
  Bytes checksum = plain;
  // Not resealed, so the stored checksum no longer matches.
  checksum[0x2000] ^= 0x40;
  Bytes short_layout = plain;
  short_layout.erase(short_layout.end() - 5);  // one padding byte less
  struct Case {
    const char* what;
    Bytes file;  // plain contents
  };
  const Case cases[] = {
      {"another application name", other_name},
      {"another version", Resealed(version)},
      {"a bad checksum", checksum},
      {"shorter than the layout", Resealed(short_layout)},
      {"shorter than the checksum tail", Bytes{0, 0, 0}},
      {"empty", Bytes{}},
  };
  for (const Case& c : cases) {
    // Overwrites the file left by the previous case, so each case loads only its own contents.
    StorePlain(c.file);
    FillRam(4);
    // The snapshot covers all of RAM, not just the saved part, so even a partial write by a
    // refused load would show.
    const Bytes before(emu::EmuRam.begin(), emu::EmuRam.end());
    EXPECT_FALSE(LoadUserMemory()) << c.what;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), emu::EmuRam.begin())) << c.what;
  }
  fs::remove(MemoryFile());
  EXPECT_FALSE(LoadUserMemory()) << "no file";
}

TEST_F(UserMemoryStoreTest, BytesAfterTheLayoutAreAcceptedWhenTheChecksumCoversThem) {
  FillRam(5);
  const Bytes saved = SavedRam();
  Bytes plain = SavedPlain();
  // Inserted before the four tail bytes so that the tail stays last, then resealed to cover them.
  plain.insert(plain.end() - 4, {0x10, 0x20, 0x30});
  StorePlain(Resealed(plain));
  FillRam(6);
  ASSERT_TRUE(LoadUserMemory());
  EXPECT_EQ(SavedRam(), saved);
}

TEST_F(UserMemoryStoreTest, ThePassPhraseSettingChangesTheKey) {
  FillRam(7);
  const Bytes saved = SavedRam();
  SaveUserMemory();  // under the default phrase
  fs::create_directories(ExpectedDataFolder());
  // With the phrase set, the key changes, and the file saved under the default phrase no longer
  // loads.
  std::ofstream(IniFile()) << "[SystemData]\nPassPhrase=Another phrase\n";
  EXPECT_FALSE(LoadUserMemory());
  SaveUserMemory();
  FillRam(8);
  ASSERT_TRUE(LoadUserMemory());
  EXPECT_EQ(SavedRam(), saved);
}

TEST_F(UserMemoryStoreTest, AFailedSaveKeepsThePreviousFile) {
  FillRam(9);
  const Bytes saved = SavedRam();
  SaveUserMemory();
  const Bytes previous = dorvelle::test::FileBytes(MemoryFile());
  FillRam(10);
  {
    // Active only for this scope; the save inside it must not disturb the old file when its write
    // is cut short.
    dorvelle::test::FileSizeLimit limit(8192);  // the new file breaks off halfway
    SaveUserMemory();
  }
  EXPECT_EQ(dorvelle::test::FileBytes(MemoryFile()), previous);
  // A single entry shows that the broken-off write left no partial file beside UData.mem.
  EXPECT_EQ(std::distance(fs::directory_iterator(ExpectedDataFolder()), fs::directory_iterator()), 1)
      << "nothing is left beside the file";
  ASSERT_TRUE(LoadUserMemory());
  EXPECT_EQ(SavedRam(), saved);
}

TEST_F(UserMemoryStoreTest, ASaveKeepsTheFilesPermissionsAndAReadOnlyFileIsKeptForEveryStart) {
  using enum fs::perms;
  FillRam(12);
  ASSERT_TRUE(SaveUserMemory());
  EXPECT_EQ(fs::status(MemoryFile()).permissions(), owner_read | owner_write) << "the user's own";

  fs::permissions(MemoryFile(), owner_read | owner_write | group_read | others_read);
  FillRam(13);
  const Bytes shared = SavedRam();
  ASSERT_TRUE(SaveUserMemory());
  EXPECT_EQ(fs::status(MemoryFile()).permissions(), owner_read | owner_write | group_read | others_read);
  ASSERT_TRUE(LoadUserMemory());
  EXPECT_EQ(SavedRam(), shared);

  fs::permissions(MemoryFile(), owner_read | group_read | others_read);
  const Bytes file = dorvelle::test::FileBytes(MemoryFile());
  FillRam(14);
  // With the owner's write bit removed, the save reports failure and leaves both contents and mode
  // as they were.
  EXPECT_FALSE(SaveUserMemory());
  EXPECT_EQ(dorvelle::test::FileBytes(MemoryFile()), file);
  EXPECT_EQ(fs::status(MemoryFile()).permissions(), owner_read | group_read | others_read);
  ASSERT_TRUE(LoadUserMemory()) << "a read-only file is still loaded";
  EXPECT_EQ(SavedRam(), shared);
}

struct RefusedFileCase {
  const char* what;
  std::function<void(const fs::path&)> make;
  bool regular;  // kept beside the new file; anything else is left where it is
};

TEST_F(UserMemoryStoreTest, AFileThatCannotBeUsedStartsFactoryMemoryAndIsNeverLost) {
  const RefusedFileCase cases[] = {
      {"damaged", [](const fs::path& f) { WriteFile(f, Bytes(16430, 0x5A)); }, true},
      {"far too large", [](const fs::path& f) { WriteFile(f, Bytes(1 << 20, 0x5A)); }, true},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, false},
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, false},
  };
  for (const RefusedFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty data folder, so neither a kept copy nor a file from the
    // previous case can affect it.
    fs::remove_all(ExpectedDataFolder());
    fs::create_directories(ExpectedDataFolder());
    c.make(MemoryFile());
    const Bytes before = c.regular ? dorvelle::test::FileBytes(MemoryFile()) : Bytes();
    FillRam(11);
    const Bytes ram = SavedRam();
    EXPECT_FALSE(LoadUserMemory());
    EXPECT_EQ(SavedRam(), ram) << "the RAM is left for the factory start";
    const fs::path kept = ExpectedDataFolder() / "UData.mem.damaged";
    if (c.regular) {
      // The save sets the refused file aside as UData.mem.damaged with its bytes unchanged and
      // writes the new file in its place.
      EXPECT_TRUE(SaveUserMemory());
      EXPECT_EQ(dorvelle::test::FileBytes(kept), before);
      ASSERT_TRUE(LoadUserMemory()) << "the new file is in place";
      // A later refused file is kept in its turn: the newest one stays.
      WriteFile(MemoryFile(), Bytes(100, 0x11));
      // This save follows a successful load, yet it still sets the unusable 100-byte file aside,
      // replacing the earlier kept copy.
      EXPECT_TRUE(SaveUserMemory());
      EXPECT_EQ(dorvelle::test::FileBytes(kept), Bytes(100, 0x11));
    } else {
      const fs::file_type type = fs::status(MemoryFile()).type();
      // A folder or FIFO in the file's place makes the save fail, and it is neither replaced nor
      // renamed.
      EXPECT_FALSE(SaveUserMemory());
      EXPECT_EQ(fs::status(MemoryFile()).type(), type);
      EXPECT_FALSE(fs::exists(kept));
    }
  }
}

}  // namespace
