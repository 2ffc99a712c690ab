#include "firmware/number/bcd_const_loaders.h"

#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

void Load(const WorkSlot& slot, const BcdNumber& value) {
  slot.Set(value);
}

}  // namespace

void BcdLoadOneW1() {
  Load(SlotW1, BcdLiteral("1"));
}
void BcdLoadTenNinthsW1() {
  Load(SlotW1, BcdLiteral("1.1111111111111111111111"));
}
void BcdLoadNineTenthsW1() {
  Load(SlotW1, BcdLiteral("0.9"));
}
void BcdLoad200W1() {
  Load(SlotW1, BcdLiteral("200"));
}
void BcdLoad180W1() {
  Load(SlotW1, BcdLiteral("180"));
}
void BcdLoadPiW0() {
  Load(SlotW0, BcdLiteral("3.1415926535897932384626"));
}

}  // namespace fw
