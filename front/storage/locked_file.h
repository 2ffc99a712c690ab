// A file of the evaluation tool, held open with an advisory lock: exclusive for files it
// writes (another run, or another open in this one, cannot write them meanwhile), shared for
// files it only reads. POSIX only, no Qt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class LockedFile {
 public:
  enum class Mode {
    Read,         // must exist
    ReadWrite,    // created when missing, contents kept
    Append,       // created when missing, contents kept, writes at the end
    CreateNew,    // must not exist yet
  };

  LockedFile() = default;
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;
  ~LockedFile() { Close(); }

  // False when the file cannot be opened, is no regular file (a folder, a FIFO) or its lock
  // is held elsewhere.
  bool Open(const std::string& path, Mode mode);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  std::int64_t Size() const;
  // The whole contents (from the start, whatever the position).
  std::string ReadAll() const;
  bool Truncate();
  bool Write(std::string_view bytes);

 private:
  int fd_ = -1;
  std::string path_;
};
