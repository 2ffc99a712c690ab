// The settings file reader and writer on arbitrary files. The input gives a section name, a
// key name and a value, then the file. Reading never fails whatever the file holds; after a
// successful write the key reads back as written, and a second key of another section
// reads as it did before.
#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/profile_ini.h"

namespace {

std::filesystem::path file;

// Names as the program writes them: letters, digits and underscores, never empty.
std::string Name(FuzzedDataProvider& input) {
  std::string name = input.ConsumeRandomLengthString(12);
  std::erase_if(name, [](char c) {
    return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
  });
  return name.empty() ? std::string("K") : name;
}

// A value as the program writes them: one line, no blanks at its ends, no enclosing quotes.
std::string Value(FuzzedDataProvider& input) {
  std::string value = input.ConsumeRandomLengthString(24);
  std::erase_if(value, [](char c) { return c == '\r' || c == '\n'; });
  for (std::size_t before = 0; before != value.size();) {
    before = value.size();
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value.pop_back();
  }
  return value;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "dorvelle_ini_fuzz_XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) std::abort();
  file = std::filesystem::path(folder) / "ApplicationData.ini";
  std::atexit([] { std::filesystem::remove_all(file.parent_path()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string section = Name(input);
  const std::string key = Name(input);
  const std::string value = Value(input);
  const std::string other_section = Name(input);
  const std::string other_key = Name(input);
  const std::string contents = input.ConsumeRemainingBytesAsString();
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(contents.data(), contents.size());

  platform::IniReadInt(file, section, key, -1);
  const bool other_is_same = SameName(section, other_section);
  const std::optional<std::string> other_before = platform::IniReadValue(file, other_section, other_key);
  if (!platform::IniWriteString(file, section, key, value)) std::abort();
  if (platform::IniReadValue(file, section, key) != value) std::abort();
  if (!other_is_same && platform::IniReadValue(file, other_section, other_key) != other_before) std::abort();
  return 0;
}
