/*
 * Saves and loads the emulated RAM as the RC4-encrypted user-memory file in the data folder.
 * Saving composes the plain image from emu::EmuRam, encrypts it and replaces the file's contents.
 * Loading reads and decrypts the file, checks its checksum and header, and copies the RAM part
 * back into emu::EmuRam. A file that cannot be used is reported on load and, on the next save,
 * renamed with a .damaged suffix rather than overwritten. The key comes from the ini file's pass
 * phrase and is derived anew for every read and write.
 */
#include "front/storage/user_memory_store.h"

#include <QCoreApplication>

#include <algorithm>
#include <span>
#include <string>
#include <system_error>

#include "front/app/application_identity.h"
#include "front/storage/app_settings.h"
#include "front/storage/data_folder.h"
#include "front/storage/user_memory_file.h"
#include "platform/rc4.h"
#include "platform/replace_file.h"
#include "platform/sha1_digest.h"
#include "platform/user_notice.h"
#include "platform/whole_file.h"
#include "runtime/emu_memory.h"

namespace {

// Used when the ini file gives no pass phrase.
constexpr char kDefaultPassPhrase[] = "PlumVase";

// The saved RAM and a header of two short names: anything much larger is no memory file.
constexpr std::size_t kMaxMemoryFileBytes = 64 * 1024;
constexpr char kRefusedSuffix[] = ".damaged";

// Read from the Qt application name on each call, so a file written under another name fails
// HeaderMatches.
std::u16string ApplicationName() {
  return QCoreApplication::applicationName().toStdU16String();
}

std::filesystem::path MemoryFilePath() {
  return DataFolder().DataFilePath(DataFolder::UserMemoryKind);
}

// Nothing when the file is missing or valid; else why it cannot be used.
std::optional<std::string> RefusalOf(const std::filesystem::path& file) {
  UserMemoryImage image;
  const platform::FileReadStatus status = ReadEncryptedFile(file, image);
  if (status == platform::FileReadStatus::Missing) return std::nullopt;
  // Read failures are described by FileReadProblem; only a fully read file is checked further.
  if (status != platform::FileReadStatus::Read) return platform::FileReadProblem(status);
  const ProductNameScope product;
  if (!UserMemoryFile::ChecksumMatches(image.bytes) ||
      !UserMemoryFile::HeaderMatches(image.bytes, ProductNameString, ApplicationName()))
    return std::string("damaged");
  return std::nullopt;
}

}  // namespace

// The key is the SHA-1 of the pass phrase from [SystemData] PassPhrase, or of the built-in phrase
// when that entry is empty or missing. The first 16 of the 20 digest bytes become the key.
std::array<uint8_t, 16> DeriveFileKey() {
  std::string phrase;
  if (!ReadIniString("SystemData", "PassPhrase", phrase)) phrase = kDefaultPassPhrase;
  const auto digest =
      platform::Sha1Digest(std::span(reinterpret_cast<const uint8_t*>(phrase.data()), phrase.size()));
  std::array<uint8_t, 16> key{};
  std::copy_n(digest.begin(), key.size(), key.begin());
  return key;
}

bool SaveUserMemory() {
  // Said once, at the start.
  if (DataFolderReadOnly()) return false;
  const std::filesystem::path file = MemoryFilePath();
  const auto not_saved = [&](platform::FileWriteStatus why) {
    platform::Notify("the calculator's memory is not saved: " + file.string() + " " +
                     platform::FileWriteProblem(why));
    return false;
  };
  // These checks run before any rename or write, so a refused save leaves the file as it was.
  if (platform::IsNonRegularEntry(file)) return not_saved(platform::FileWriteStatus::NotRegular);
  // A file that its owner made read-only keeps one memory for every start.
  if (platform::IsReadOnlyFile(file)) return not_saved(platform::FileWriteStatus::ReadOnly);
  // A file that could not be used at the start is kept for its owner, not overwritten.
  if (const std::optional<std::string> refusal = RefusalOf(file)) {
    std::filesystem::path kept = file;
    kept += kRefusedSuffix;
    std::error_code error;
    // rename is tried only when nothing non-regular sits at the .damaged name; a regular file
    // already there is replaced.
    if (!platform::IsNonRegularEntry(kept)) std::filesystem::rename(file, kept, error);
    // A blocking entry or a failed rename stops the save, so the refused file is never
    // overwritten.
    if (platform::IsNonRegularEntry(kept) || error) {
      platform::Notify("the calculator's memory is not saved: " + file.string() + " (" + *refusal +
                       ") could not be kept as " + kept.string());
      return false;
    }
    platform::Notify(file.string() + " (" + *refusal + ") is kept as " + kept.string());
  }
  const ProductNameScope product;
  // The first RamImageSize bytes of emu::EmuRam are the RAM part of the image.
  std::vector<uint8_t> bytes = UserMemoryFile::Compose(std::span<const uint8_t, UserMemoryFile::RamImageSize>(
                                                           emu::EmuRam.data(), UserMemoryFile::RamImageSize),
                                                       ProductNameString, ApplicationName());
  // The same keystream encrypts here and decrypts in ReadEncryptedFile.
  platform::Rc4(DeriveFileKey()).Apply(bytes);
  const platform::FileWriteStatus written = platform::ReplaceFileContents(file, bytes);
  // Any status other than Written is reported and gives false.
  return written == platform::FileWriteStatus::Written || not_saved(written);
}

platform::FileReadStatus ReadEncryptedFile(const std::filesystem::path& file, UserMemoryImage& image) {
  // Reads at most 64 KiB; on any status but Read the image is left untouched.
  platform::WholeFile read = platform::ReadWholeFile(file, kMaxMemoryFileBytes);
  if (read.status != platform::FileReadStatus::Read) return read.status;
  image.bytes.assign(read.bytes.begin(), read.bytes.end());
  platform::Rc4(DeriveFileKey()).Apply(image.bytes);
  return read.status;
}

// Checks only the checksum; the header is left to ReadUserMemoryRam or RefusalOf.
bool LoadEncryptedFile(const std::filesystem::path& file, UserMemoryImage& image) {
  return ReadEncryptedFile(file, image) == platform::FileReadStatus::Read &&
         UserMemoryFile::ChecksumMatches(image.bytes);
}

bool LoadEncryptedFile(UserMemoryImage& image) {
  return LoadEncryptedFile(MemoryFilePath(), image);
}

std::optional<std::vector<uint8_t>> ReadUserMemoryRam(const std::filesystem::path& file) {
  UserMemoryImage image;
  if (!LoadEncryptedFile(file, image)) return std::nullopt;
  const ProductNameScope product;
  if (!UserMemoryFile::HeaderMatches(image.bytes, ProductNameString, ApplicationName())) return std::nullopt;
  // Cuts the image down to its RAM part, dropping header, padding and checksum.
  image.bytes.resize(UserMemoryFile::RamImageSize);
  return std::move(image.bytes);
}

bool LoadUserMemory() {
  const std::filesystem::path file = MemoryFilePath();
  const std::optional<std::vector<uint8_t>> ram = ReadUserMemoryRam(file);
  // The file is read a second time only to tell why it was refused. A missing file gives no
  // notice.
  if (!ram) {
    if (const std::optional<std::string> refusal = RefusalOf(file))
      platform::Notify("cannot use " + file.string() + " (" + *refusal +
                       "); the calculator starts from factory memory");
    return false;
  }
  // The vector holds exactly RamImageSize bytes, copied to the start of emu::EmuRam.
  std::copy(ram->begin(), ram->end(), emu::EmuRam.begin());
  return true;
}
