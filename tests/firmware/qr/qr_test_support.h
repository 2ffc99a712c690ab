// Shared by the QR tests: the reference symbols written by tests/oracle/qr_reference_symbols.py,
// the modules read back from a display page, and a standard decoder (zbarimg) run on them.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/system/display/display_pages.h"

namespace qr_test {

using Modules = std::vector<std::vector<bool>>;  // [row][column], true = dark

struct ReferenceCase {
  std::string name;
  int version = 0;
  uint8_t level = 0;
  uint8_t append = 0;
  uint8_t parity = 0;
  std::vector<uint8_t> text;
  std::vector<uint8_t> codewords;
  std::array<Modules, 8> masks;  // the symbol under each mask
};

inline std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

inline std::vector<ReferenceCase> ReadReferenceCases() {
  std::ifstream file(DORVELLE_ORACLE_DIR "/qr_reference_symbols.txt");
  std::vector<ReferenceCase> cases;
  std::string line;
  int mask = -1;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "case") {
      ReferenceCase c;
      std::string word, level, append, parity;
      words >> c.name >> word >> c.version >> word >> level >> word >> append >> word >> parity;
      c.level = level == "M" ? 1 : 0;
      c.append = static_cast<uint8_t>(std::stoi(append, nullptr, 16));
      c.parity = static_cast<uint8_t>(std::stoi(parity, nullptr, 16));
      cases.push_back(c);
    } else if (key == "text") {
      std::string hex;
      words >> hex;
      cases.back().text = FromHex(hex);
    } else if (key == "codewords") {
      std::string hex;
      words >> hex;
      cases.back().codewords = FromHex(hex);
    } else if (key == "mask") {
      words >> mask;
    } else if (!key.empty()) {
      const int n = 4 * cases.back().version + 17;
      std::vector<bool> row;
      for (int c = 0; c < n; ++c)
        row.push_back((std::stoi(key.substr(c / 4, 1), nullptr, 16) >> (3 - c % 4)) & 1);
      cases.back().masks[mask].push_back(row);
    }
  }
  return cases;
}

inline bool Dot(const uint8_t* plane, int x, int y) {
  return (plane[y * fw::kPageRowBytes + x / 8] >> (7 - x % 8)) & 1;
}

// The grey level (0-3) of page dot (x, y).
inline int Grey(fw::PagePlanes page, int x, int y) {
  return Dot(page.plane1, x, y) + 2 * Dot(page.plane2, x, y);
}

// The symbol's modules as drawn from dot column 64 + x and page row 2 + y: a module is dark
// when all its dots are at grey level 3 and light when all are 0; a mixed module fails.
inline Modules ReadModules(fw::PagePlanes page, int version, int x, int y, std::string* fault = nullptr) {
  const int n = 4 * version + 17;
  const int scale = version == 3 ? 2 : 1;
  Modules modules(n, std::vector<bool>(n));
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const int first = Grey(page, 64 + x + c * scale, 2 + y + r * scale);
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
          if (Grey(page, 64 + x + c * scale + dx, 2 + y + r * scale + dy) != first ||
              (first != 0 && first != 3))
            if (fault)
              *fault = "module " + std::to_string(r) + "," + std::to_string(c) + " is not one colour";
      modules[r][c] = first == 3;
    }
  }
  return modules;
}

inline std::string ModulesText(const Modules& modules) {
  std::string text;
  for (const auto& row : modules) {
    for (bool dark : row) text += dark ? '#' : '.';
    text += '\n';
  }
  return text;
}

// What zbarimg reads in the symbols set side by side, each with a light border of four
// modules, every module `scale` pixels square; empty when it reads nothing. Texts of
// several symbols come one a line.
inline std::string DecodeSymbols(const std::vector<Modules>& symbols, int scale = 4) {
  constexpr int kBorder = 4;
  int width = 0, height = 0;
  for (const Modules& m : symbols) {
    width += static_cast<int>(m.size()) + 2 * kBorder;
    height = std::max(height, static_cast<int>(m.size()) + 2 * kBorder);
  }
  std::vector<uint8_t> pixels(static_cast<std::size_t>(width * scale) * height * scale, 255);
  int left = 0;
  for (const Modules& m : symbols) {
    for (std::size_t r = 0; r < m.size(); ++r)
      for (std::size_t c = 0; c < m.size(); ++c)
        if (m[r][c])
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
              pixels[((kBorder + r) * scale + dy) * width * scale + (left + kBorder + c) * scale + dx] = 0;
    left += static_cast<int>(m.size()) + 2 * kBorder;
  }
  char path[] = "/tmp/dorvelle-qr-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return "<no file>";
  const std::string header =
      "P5\n" + std::to_string(width * scale) + " " + std::to_string(height * scale) + "\n255\n";
  bool written = write(fd, header.data(), header.size()) == static_cast<ssize_t>(header.size()) &&
                 write(fd, pixels.data(), pixels.size()) == static_cast<ssize_t>(pixels.size());
  close(fd);
  std::string text;
  if (written) {
    // The path is our own temporary file; nothing from outside reaches the command.
    const std::string command = std::string("zbarimg --raw -q ") + path + " 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[512];
      std::size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
      pclose(pipe);
    }
  }
  unlink(path);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace qr_test
