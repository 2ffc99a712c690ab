// The RAM that dorvelle_eval's --memory starts every script from, read from a memory file,
// or the reason that the file cannot be used, for the one line that refuses it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct MemoryFileRam {
  std::optional<std::vector<uint8_t>> ram;
  std::string refusal;  // without RAM: "no such file", "not a regular file", "too large", ...
};

// Only reads the file.
MemoryFileRam ReadEvaluationMemory(const std::filesystem::path& file);
