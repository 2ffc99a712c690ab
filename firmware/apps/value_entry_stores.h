// Where a value typed on a Reri Zaz page or a graph screen goes; the value has passed the
// mode's check.
#pragma once

#include <cstdint>

namespace fw {

// `value` is the 28-byte calculation value, changed in place by the number conditioning.
void StoreMathBoxEntry(uint8_t* value);
void StoreGraphEntry(uint8_t* value);

}  // namespace fw
