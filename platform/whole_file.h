// Reading a whole small file without trusting what stands at its path: a folder, a FIFO, a
// device or a file far larger than anything the program writes there is refused before a
// byte is read, and a read error is an answer, never an exception.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

enum class FileReadStatus { Read, Missing, NotRegular, TooLarge, Unreadable };

struct WholeFile {
  FileReadStatus status = FileReadStatus::Missing;
  std::string bytes;  // the contents when status is Read, else empty
};

// Opens without blocking (a FIFO with no writer does not hold the caller), checks that the
// path names a regular file of at most `max_bytes`, and reads it all.
WholeFile ReadWholeFile(const std::filesystem::path& file, std::size_t max_bytes);

// What went wrong, for a message of the form "cannot read <file>: <reason>".
std::string FileReadProblem(FileReadStatus status);

// True when something other than a regular file (a folder, a FIFO, a device) stands at the
// path; it must then be neither read, replaced nor removed.
bool IsNonRegularEntry(const std::filesystem::path& file);

// What stands at the path itself, a link not followed, when it is no regular file: "a
// folder", "a FIFO", "a symbolic link to <target>" and so on, for a message that tells the
// user what to move away; empty when the path names a regular file or nothing.
std::string NonRegularEntryKind(const std::filesystem::path& file);

}  // namespace platform
