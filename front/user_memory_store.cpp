/*
 * Keeps the emulated RAM in an RC4-encrypted memory file. Saving composes the RAM image with the
 * product and application names, encrypts the result in place and passes it to the platform's file
 * replacement. Loading reads the whole file, decrypts it with the same derived key, and checks the
 * checksum and then the header. Only after both checks pass is the RAM image copied into the
 * emulated RAM.
 */
#include "front/user_memory_store.h"

#include <QCoreApplication>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "front/app_settings.h"
#include "front/application_identity.h"
#include "front/data_folder.h"
#include "front/user_memory_file.h"
#include "platform/rc4.h"
#include "platform/replace_file.h"
#include "platform/sha1_digest.h"
#include "runtime/emu_memory.h"

namespace {

// Used as the phrase whenever the settings file gives none.
constexpr char kDefaultPassPhrase[] = "PlumVase";

std::u16string ApplicationName() {
  return QCoreApplication::applicationName().toStdU16String();
}

}  // namespace

std::array<uint8_t, 16> DeriveFileKey() {
  std::string phrase;
  if (!ReadIniString("SystemData", "PassPhrase", phrase)) phrase = kDefaultPassPhrase;
  const auto digest =
      platform::Sha1Digest(std::span(reinterpret_cast<const uint8_t*>(phrase.data()), phrase.size()));
  std::array<uint8_t, 16> key{};
  // SHA-1 yields 20 bytes; the key is the first 16 of them.
  std::copy_n(digest.begin(), key.size(), key.begin());
  return key;
}

void SaveUserMemory() {
  const ProductNameScope product;
  std::vector<uint8_t> bytes = UserMemoryFile::Compose(std::span<const uint8_t, UserMemoryFile::RamImageSize>(
                                                           emu::EmuRam.data(), UserMemoryFile::RamImageSize),
                                                       ProductNameString, ApplicationName());
  // One RC4 key stream runs over every composed byte; LoadEncryptedFile applies the same stream to
  // undo it.
  platform::Rc4(DeriveFileKey()).Apply(bytes);
  platform::ReplaceFileContents(DataFolder().DataFilePath(DataFolder::UserMemoryKind), bytes);
}

bool LoadEncryptedFile(const std::filesystem::path& file, UserMemoryImage& image) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return false;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reading to the end of the file sets only eof and fail, so only a stream error (bad) refuses
  // the file here.
  if (in.bad()) return false;
  platform::Rc4(DeriveFileKey()).Apply(bytes);
  image.bytes = std::move(bytes);
  // The decrypted bytes stay in the image even when the checksum fails.
  return UserMemoryFile::ChecksumMatches(image.bytes);
}

bool LoadEncryptedFile(UserMemoryImage& image) {
  return LoadEncryptedFile(DataFolder().DataFilePath(DataFolder::UserMemoryKind), image);
}

std::optional<std::vector<uint8_t>> ReadUserMemoryRam(const std::filesystem::path& file) {
  UserMemoryImage image;
  if (!LoadEncryptedFile(file, image)) return std::nullopt;
  const ProductNameScope product;
  if (!UserMemoryFile::HeaderMatches(image.bytes, ProductNameString, ApplicationName())) return std::nullopt;
  // Keeps the first RamImageSize bytes for the emulated RAM; a shorter image would be padded with
  // zeros.
  image.bytes.resize(UserMemoryFile::RamImageSize);
  return std::move(image.bytes);
}

bool LoadUserMemory() {
  const std::optional<std::vector<uint8_t>> ram =
      ReadUserMemoryRam(DataFolder().DataFilePath(DataFolder::UserMemoryKind));
  if (!ram) return false;
  std::copy(ram->begin(), ram->end(), emu::EmuRam.begin());
  return true;
}
