#include "firmware/eval/scanner_class_table.h"

#include "firmware/not_yet_built.h"

namespace fw {

constinit const std::array<emu::Routine, 11> ScannerClassTable = EverySlot<11>(ScannerClassNotYetBuilt);

}  // namespace fw
