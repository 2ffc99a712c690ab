// The RAM map's number fields and the checks of a Memset request.
#pragma once

#include <cstdint>
#include <string_view>

// A field's text as an unsigned 32-bit number: hexadecimal after a leading "0x", decimal
// otherwise, with an optional sign (a minus sign negates modulo 2^32). True only when the
// whole text, less surrounding white space, is read and the value fits in 32 bits; an
// empty text is 0.
bool ParseNumberText(std::string_view text, uint32_t& value);

enum class MemsetField { None, Destination, Offset, Value, Size };

struct MemsetParameters {
  uint32_t address = 0;  // destination plus offset
  uint32_t value = 0;
  uint32_t size = 0;
};

// Checks the four fields in order; the first that fails is returned and the parameters are
// then incomplete. The fill must lie inside 0x9000-0xEFFF.
MemsetField CheckMemsetFields(std::string_view destination, std::string_view offset, std::string_view value,
                              std::string_view size, MemsetParameters& parameters);
