// The RAM map's listings of areas by variable: the system variables (ADMINMCS) and the
// applications' data and work areas. Each listing names its lines after the firmware's own
// variables; tests hold the addresses against the headers that declare those variables.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "front/devtools/ram_map_lines.h"

enum class LineForm : uint8_t {
  Byte,
  Word,
  SignedWord,
  Long,          // signed 32-bit
  UnsignedLong,  // 32-bit reference
  KeyPair,
  MatKanriAll,  // the eleven size records
  Number,       // a 14-byte number with a running number
  Columns,      // the two header lines of number lines
  Blank,
  Text,  // the label is the literal text
};

// Bytes of RAM that a line shows; 0 for lines that show none.
unsigned LineFormWidth(LineForm form);

struct ListingLine {
  LineForm form;
  uint16_t address;  // emulated, or an offset into the record for record listings
  const char* label;
  int number = 0;  // running number of a Number line
};

struct AdminMcsRow {
  int group;
  uint16_t address;
  uint8_t bytes;  // width of the variable; the line may show less
  LineForm form;
  const char* label;
};

std::span<const AdminMcsRow> AdminMcsListing();
std::span<const ListingLine> GraphDataListing();
std::span<const ListingLine> GraphWorkListing();
std::span<const ListingLine> TableRangeListing();
std::span<const ListingLine> LineResultListing();

void FormatAdminMcs(const RamDumpFormatter& f, std::string& out, std::string_view name);
void FormatVariableSlots(const RamDumpFormatter& f, std::string& out, std::string_view name,
                         const uint8_t* p);
void FormatCompWork(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p);
void FormatDistrData(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p);
void FormatTableRange(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p);
void FormatMatrixElements(const RamDumpFormatter& f, std::string& out, std::string_view name,
                          const uint8_t* p);
void FormatAnsMatrix(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p);
void FormatStackMatrices(const RamDumpFormatter& f, std::string& out, std::string_view name,
                         const uint8_t* p);
void FormatVectorElements(const RamDumpFormatter& f, std::string& out, std::string_view name,
                          const uint8_t* p);
void FormatGraphData(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p);
void FormatGraphWork(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p);
void FormatDiceTable(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p);
void FormatProbData(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p,
                    unsigned records);
void FormatLineData(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p);
void FormatLineResult(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p);
void FormatCircleData(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p);
