/*
 * Writes the RAM map's lines from an image. Every line begins with the emulated address of its
 * first byte, which AddressOf derives from the pointer's distance into the image, and ends in CR
 * LF. Multi-byte values are read little-endian through Word and Long. An area text opens with
 * FormatAreaHeader and goes on as a hex grid, as 14-byte numbers under the column heading, or as
 * labelled lines, all appended through AppendFormat.
 */
#include "front/devtools/ram_map_lines.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>

namespace {

unsigned Word(const uint8_t* p) {
  // Low byte first: bytes 34 12 give 0x1234.
  return p[0] | (p[1] << 8);
}
uint32_t Long(const uint8_t* p) {
  // The top byte is widened first so the shift by 24 is done on an unsigned value.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Owner names by index in the matrix table; index 10 has an empty name.
constexpr const char* MatrixOwners[] = {"A",      "B",      "C",      "D",      "ANS", "STACK1",
                                        "STACK2", "STACK3", "STACK4", "STACK5", ""};

}  // namespace

void AppendFormat(std::string& out, const char* format, ...) {
  char buffer[160];
  va_list args;
  va_start(args, format);
  // vsnprintf returns the full length even when it cuts the text, so only what fit is appended, at
  // most 159 characters; an error or an empty result appends nothing.
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length > 0)
    out.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
}

void AppendLabelAndLineEnd(std::string& out, std::string_view label) {
  if (!label.empty()) {
    out += " --- ";
    out += label;
  }
  out += "\r\n";
}

void RamDumpFormatter::FormatAreaHeader(std::string& out, std::string_view name, const uint8_t* p,
                                        uint32_t size) const {
  const unsigned start = AddressOf(p);
  out += '[';
  out += name;
  // The end is the last byte: KEKKADATA, 28 bytes at 0x924C, prints end:0x9267 size:0x001C (28).
  AppendFormat(out, "] start:0x%04X end:0x%04X size:0x%04X (%lu)\r\n", start, start + size - 1, size,
               static_cast<unsigned long>(size));
}

void RamDumpFormatter::FormatHexArea(std::string& out, std::string_view name, const uint8_t* p, uint32_t size,
                                     unsigned perRow) const {
  FormatAreaHeader(out, name, p, size);
  out += "\r\n";
  FormatHexDump(out, p, size, perRow);
}

void RamDumpFormatter::FormatHexDump(std::string& out, const uint8_t* p, uint32_t count,
                                     unsigned perRow) const {
  out += "     ";
  for (unsigned column = 0; column < perRow; ++column) AppendFormat(out, " %02X", column);
  out += "\r\n-----";
  // The rule spans the 5-character address column and 3 characters for each column.
  out.append(3 * perRow, '-');
  for (uint32_t i = 0; i < count; ++i) {
    // A row starts every perRow bytes, so perRow must be non-zero; 50 bytes at 16 a row give rows
    // at +0, +16, +32 and +48, the last holding 2.
    if (i % perRow == 0) AppendFormat(out, "\r\n%04X:", AddressOf(p + i));
    AppendFormat(out, " %02X", p[i]);
  }
  out += "\r\n";
}

void RamDumpFormatter::FormatNumberList(std::string& out, std::string_view name, const uint8_t* p,
                                        uint32_t size) const {
  FormatAreaHeader(out, name, p, size);
  out += "\r\n";
  FormatNumberColumns(out);
  FormatNumberSequence(out, p, size);
}

void RamDumpFormatter::FormatNumberColumns(std::string& out) {
  out += "      mantissa                             exp   no.\r\n";
  out.append(53, '-');
  out += "\r\n";
}

void RamDumpFormatter::FormatNumberSequence(std::string& out, const uint8_t* p, uint32_t size) const {
  int number = 1;
  // Numbers are 14 bytes each and are numbered from 1, so size is taken as a multiple of 14.
  for (uint32_t offset = 0; offset < size; offset += 14) FormatNumberLine(out, p + offset, number++, {});
}

void RamDumpFormatter::FormatNumberLine(std::string& out, const uint8_t* p, int number,
                                        std::string_view label) const {
  AppendFormat(out, "%04X: %02X", AddressOf(p), p[0]);
  for (int i = 1; i < 12; ++i) AppendFormat(out, " %02X", p[i]);
  // Bytes 12 and 13 form the little-endian word under the exp column.
  AppendFormat(out, "  %04X  #%03d", Word(p + 12), number);
  AppendLabelAndLineEnd(out, label);
}

void RamDumpFormatter::FormatByteLine(std::string& out, const uint8_t* p, std::string_view label) const {
  AppendFormat(out, "%04X: %02X (%03d)", AddressOf(p), p[0], p[0]);
  AppendLabelAndLineEnd(out, label);
}

void RamDumpFormatter::FormatWordLine(std::string& out, const uint8_t* p, std::string_view label) const {
  AppendFormat(out, "%04X: %04X (%05d)", AddressOf(p), Word(p), Word(p));
  AppendLabelAndLineEnd(out, label);
}

void RamDumpFormatter::FormatSignedWordLine(std::string& out, const uint8_t* p,
                                            std::string_view label) const {
  AppendFormat(out, "%04X: %04X (% 6d)", AddressOf(p), Word(p), static_cast<int16_t>(Word(p)));
  AppendLabelAndLineEnd(out, label);
}

void RamDumpFormatter::FormatLongLine(std::string& out, const uint8_t* p, std::string_view label) const {
  AppendFormat(out, "%04X: %08X (% 11d)", AddressOf(p), Long(p), static_cast<int32_t>(Long(p)));
  AppendLabelAndLineEnd(out, label);
}

void RamDumpFormatter::FormatUnsignedLongLine(std::string& out, const uint8_t* p,
                                              std::string_view label) const {
  // Zero-padded to ten digits, the width of 2^32 - 1.
  AppendFormat(out, "%04X: %08X (%010u)", AddressOf(p), Long(p), Long(p));
  AppendLabelAndLineEnd(out, label);
}

void RamDumpFormatter::FormatKeyPairLine(std::string& out, const uint8_t* p, std::string_view label) const {
  AppendFormat(out, "%04X: {bKI=%02X, bKO=%02X}", AddressOf(p), p[0], p[1]);
  AppendLabelAndLineEnd(out, label);
}

void RamDumpFormatter::FormatMatKanriAll(std::string& out, const uint8_t* p, unsigned count) const {
  for (unsigned i = 0; i < count; ++i) {
    const uint8_t* entry = p + 2 * i;
    AppendFormat(out, "%04X: {bGyou=%02X (%03d), bRetu=%02X (%03d)} --- MatKanriAll[%d]  %s\r\n",
                 AddressOf(entry), entry[0], entry[0], entry[1], entry[1], static_cast<int>(i),
                 i < std::size(MatrixOwners) ? MatrixOwners[i] : "");
  }
}

void RamDumpFormatter::FormatMatrixKanri(std::string& out, std::string_view name, const uint8_t* p) const {
  FormatAreaHeader(out, name, p, 8);
  out += "\r\n";
  // Four 2-byte entries, named A to D by MatrixOwners.
  FormatMatKanriAll(out, p, 4);
  out += "\r\n";
}

void RamDumpFormatter::FormatByteArray(std::string& out, std::string_view name, const uint8_t* p,
                                       unsigned count) const {
  FormatAreaHeader(out, name, p, count);
  out += "\r\n";
  for (unsigned i = 0; i < count; ++i)
    AppendFormat(out, "%04X: %02X (% 3d) --- [%04lu]\r\n", AddressOf(p + i), p[i], p[i],
                 static_cast<unsigned long>(i));
}

void RamDumpFormatter::FormatWordArray(std::string& out, std::string_view name, const uint8_t* p) const {
  // The header size is 192 x 4 = 768 bytes.
  FormatAreaHeader(out, name, p, 4 * WordArrayCount);
  out += "\r\n";
  for (unsigned i = 0; i < WordArrayCount; ++i) {
    const uint8_t* value = p + 4 * i;
    AppendFormat(out, "%04X: %08X (% 11d) --- [%04lu]\r\n", AddressOf(value), Long(value),
                 static_cast<int32_t>(Long(value)), static_cast<unsigned long>(i));
  }
}
