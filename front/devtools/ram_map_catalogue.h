// The RAM map's tree of named areas: which node shows which range of RAM, and in which
// form. Several application areas overlay one another at the start of APPWORK, so one
// range appears under several names, each with its own application's layout.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "front/devtools/ram_map_lines.h"

// The starts of the regions of one image that the nodes are located from.
class AreaBaseTable {
 public:
  static constexpr std::size_t Slots = 17;
  static constexpr std::array<uint16_t, Slots> SlotAddress{0x9000, 0x9184, 0x9932, 0x9932, 0xBA68, 0xBA68,
                                                           0xBA68, 0xBA68, 0xBA68, 0xBA68, 0xBA68, 0xBA68,
                                                           0xBA68, 0xBA68, 0xC620, 0xCA54, 0xE254};

  AreaBaseTable() = default;
  explicit AreaBaseTable(const RamSnapshot& image);

  const uint8_t* Base(std::size_t slot) const { return base_[slot]; }

 private:
  std::array<const uint8_t*, Slots> base_{};
};

enum class AreaForm : uint8_t { Hex, Numbers, Listing };

// A listing by variable; it writes the node's whole text.
using AreaDumpFunction = void (*)(const RamDumpFormatter&, std::string& out, std::string_view name,
                                  const uint8_t* area);

struct RamAreaEntry {
  const char* name;
  int parent;  // index of the parent node; -1 for the root
  uint8_t slot;
  uint16_t start;
  uint16_t size;
  AreaForm form;
  uint8_t perRow;  // bytes a row of the hex form
  AreaDumpFunction listing = nullptr;
};

// The 104 nodes in tree order: every node follows its parent and its older siblings.
std::span<const RamAreaEntry> RamAreaCatalogue();

// A node's text, formatted from the image that the table and the formatter are built on.
std::string DumpRamArea(const RamAreaEntry& entry, const RamDumpFormatter& formatter,
                        const AreaBaseTable& bases);
