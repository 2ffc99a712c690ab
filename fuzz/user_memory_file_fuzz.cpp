// The memory file on arbitrary contents. The first input byte chooses how the rest becomes
// the file's plain contents before encryption:
//   0  as they stand;
//   1  followed by the checksum they need, so that the header is read;
//   2  a file written for this program (RAM from the input), then damaged by the remaining
//      input read as (offset, value) pairs over the part after the RAM, checksum renewed.
// Whatever the file, loading it either refuses it and leaves the RAM alone, or takes exactly
// the file's RAM image.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <span>
#include <vector>

#include "front/app/application_identity.h"
#include "front/storage/data_folder.h"
#include "front/storage/user_memory_file.h"
#include "front/storage/user_memory_store.h"
#include "platform/rc4.h"
#include "runtime/emu_memory.h"

namespace {

using Bytes = std::vector<uint8_t>;

QTemporaryDir* home = nullptr;
// No settings file is ever written here, so the file's key stays the default one.
std::array<uint8_t, 16> key{};

void AppendChecksum(Bytes& plain) {
  const uint16_t sum = Checksum16(plain);
  plain.insert(plain.end(), {static_cast<uint8_t>(sum >> 8), 0, static_cast<uint8_t>(sum), 0});
}

Bytes ComposedAndDamaged(std::span<const uint8_t> input) {
  std::array<uint8_t, UserMemoryFile::RamImageSize> ram{};
  const std::size_t ram_bytes = std::min(input.size(), ram.size());
  std::copy_n(input.begin(), ram_bytes, ram.begin());
  input = input.subspan(ram_bytes);
  const ProductNameScope product;
  Bytes plain =
      UserMemoryFile::Compose(ram, ProductNameString, QCoreApplication::applicationName().toStdU16String());
  plain.resize(plain.size() - UserMemoryFile::ChecksumTailSize);
  const std::size_t header = plain.size() - UserMemoryFile::RamImageSize;
  for (std::size_t i = 0; i + 1 < input.size(); i += 2) {
    const std::size_t offset = input[i];
    if (offset < header)
      plain[UserMemoryFile::RamImageSize + offset] = input[i + 1];
    else
      plain.push_back(input[i + 1]);
  }
  AppendChecksum(plain);
  return plain;
}

Bytes PlainContents(std::span<const uint8_t> data) {
  const uint8_t mode = data.empty() ? 0 : data[0] % 3;
  const std::span<const uint8_t> rest = data.empty() ? data : data.subspan(1);
  if (mode == 2) return ComposedAndDamaged(rest);
  Bytes plain(rest.begin(), rest.end());
  if (mode == 1) AppendChecksum(plain);
  return plain;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  home = new QTemporaryDir;
  qputenv("XDG_DATA_HOME", QFile::encodeName(home->path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home->path()));
  QCoreApplication::setApplicationName(QStringLiteral("dorvelle_fuzz"));
  key = DeriveFileKey();
  std::atexit([] { delete home; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Bytes file = PlainContents(std::span(data, size));
  const bool framed = UserMemoryFile::ChecksumMatches(file);
  platform::Rc4(key).Apply(file);
  std::ofstream(DataFolder().DataFilePath(DataFolder::UserMemoryKind), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  std::fill(emu::EmuRam.begin(), emu::EmuRam.end(), uint8_t{0xA5});
  const bool loaded = LoadUserMemory();
  platform::Rc4(key).Apply(file);
  if (loaded && (!framed || file.size() < UserMemoryFile::RamImageSize)) std::abort();
  const auto ram_end = emu::EmuRam.begin() + UserMemoryFile::RamImageSize;
  const bool rest_untouched = std::all_of(ram_end, emu::EmuRam.end(), [](uint8_t b) { return b == 0xA5; });
  if (!rest_untouched) std::abort();
  if (loaded ? !std::equal(emu::EmuRam.begin(), ram_end, file.begin())
             : !std::all_of(emu::EmuRam.begin(), ram_end, [](uint8_t b) { return b == 0xA5; }))
    std::abort();
  return 0;
}
