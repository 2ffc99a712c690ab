// The line formats of the RAM map's texts.
//
// Every text is built from an image of the RAM, never from the live RAM, and prints each
// byte's emulated address, so the texts of two images line up character by character and
// their differences can be marked. Texts are UTF-8; only a few labels leave ASCII.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/emu_memory.h"

// A copy of the emulated RAM 0x9000-0xEFFF: byte i is emulated address 0x9000 + i.
using RamSnapshot = std::array<uint8_t, emu::RamSize>;

// Formats areas of one image. Pointers handed in point into that image; the catalogue's
// ranges all lie inside it.
class RamDumpFormatter {
 public:
  explicit RamDumpFormatter(const RamSnapshot& image) : image_(image.data()) {}

  // The byte of the image at an emulated address of RAM.
  const uint8_t* At(uint16_t address) const { return image_ + (address - emu::RamStart); }
  unsigned AddressOf(const uint8_t* p) const { return static_cast<unsigned>(p - image_) + emu::RamStart; }

  void FormatAreaHeader(std::string& out, std::string_view name, const uint8_t* p, uint32_t size) const;
  void FormatHexArea(std::string& out, std::string_view name, const uint8_t* p, uint32_t size,
                     unsigned perRow) const;
  void FormatHexDump(std::string& out, const uint8_t* p, uint32_t count, unsigned perRow) const;
  void FormatNumberList(std::string& out, std::string_view name, const uint8_t* p, uint32_t size) const;
  static void FormatNumberColumns(std::string& out);
  void FormatNumberSequence(std::string& out, const uint8_t* p, uint32_t size) const;
  void FormatNumberLine(std::string& out, const uint8_t* p, int number, std::string_view label) const;
  void FormatByteLine(std::string& out, const uint8_t* p, std::string_view label) const;
  void FormatWordLine(std::string& out, const uint8_t* p, std::string_view label) const;
  void FormatSignedWordLine(std::string& out, const uint8_t* p, std::string_view label) const;
  // A 32-bit value, as signed decimal and, for references, as unsigned decimal.
  void FormatLongLine(std::string& out, const uint8_t* p, std::string_view label) const;
  void FormatUnsignedLongLine(std::string& out, const uint8_t* p, std::string_view label) const;
  void FormatKeyPairLine(std::string& out, const uint8_t* p, std::string_view label) const;
  void FormatMatKanriAll(std::string& out, const uint8_t* p, unsigned count) const;
  void FormatMatrixKanri(std::string& out, std::string_view name, const uint8_t* p) const;
  void FormatByteArray(std::string& out, std::string_view name, const uint8_t* p, unsigned count) const;
  // The graph's column rows: 192 signed 32-bit values.
  void FormatWordArray(std::string& out, std::string_view name, const uint8_t* p) const;

  static constexpr unsigned WordArrayCount = 192;

 private:
  const uint8_t* image_;
};

// Appends printf-formatted text; the RAM map's lines are all short.
void AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// " --- label" when the label is not empty, then the line end.
void AppendLabelAndLineEnd(std::string& out, std::string_view label);
