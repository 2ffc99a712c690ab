#include "front/headless/evaluation_memory_file.h"

#include "front/storage/user_memory_file.h"
#include "front/storage/user_memory_store.h"
#include "platform/whole_file.h"

MemoryFileRam ReadEvaluationMemory(const std::filesystem::path& file) {
  UserMemoryImage image;
  const platform::FileReadStatus status = ReadEncryptedFile(file, image);
  if (status != platform::FileReadStatus::Read) return {std::nullopt, platform::FileReadProblem(status)};
  if (!UserMemoryFile::ChecksumMatches(image.bytes))
    return {std::nullopt, "damaged: its checksum does not match"};
  // The checksum holds, so what is left to refuse is a header of another product or program.
  std::optional<std::vector<uint8_t>> ram = ReadUserMemoryRam(file);
  if (!ram) return {std::nullopt, "not a memory file of this program"};
  return {std::move(ram), {}};
}
