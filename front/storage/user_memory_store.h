// Keeping the calculator's memory between runs in "UData.mem" of the user-data folder.
// The main window loads it before the emulated machine starts and saves it after the
// machine has stopped, so the RAM is never touched while the firmware runs.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/whole_file.h"

// The decrypted contents of the file.
struct UserMemoryImage {
  std::vector<uint8_t> bytes;
};

// The RC4 key of the file: the first 16 bytes of the SHA-1 digest of the pass phrase, the
// [SystemData] PassPhrase of the settings file (read only; when it is absent the phrase
// that every earlier version used, so that their files stay readable).
std::array<uint8_t, 16> DeriveFileKey();

// Writes the saved RAM and the header to the file. The new file replaces the old one only
// when it has been written completely; a failure leaves the old file. A file there that
// cannot be used (damaged, too large, unreadable) is first kept as "UData.mem.damaged",
// replacing an older one; a folder or a FIFO there, or a file that nobody may write (the
// user keeps that memory for every start), is left alone and nothing is saved. The new file
// keeps the old one's permission bits. Problems are told on stderr only. Nothing is written
// to a data folder found read-only at the start. True when the new file is in place.
bool SaveUserMemory();

// True when the file was valid for this product and application name; only then is its
// RAM image copied into the emulated RAM. A file that is there but cannot be used is told
// on stderr; the calculator then starts from factory memory.
bool LoadUserMemory();

// The saved RAM of a memory file at any path, when the file is valid for this product and
// application name. Nothing is written, to the file or to the emulated RAM.
std::optional<std::vector<uint8_t>> ReadUserMemoryRam(const std::filesystem::path& file);

// Reads a regular file of plausible size and decrypts it into the image; anything else is
// refused unread.
platform::FileReadStatus ReadEncryptedFile(const std::filesystem::path& file, UserMemoryImage& image);

// True when the file was read and decrypted and its checksum matched.
bool LoadEncryptedFile(UserMemoryImage& image);
bool LoadEncryptedFile(const std::filesystem::path& file, UserMemoryImage& image);
