#include "firmware/number/bcd_constants.h"

#include "runtime/code_tables.h"

namespace fw {

constinit const std::array<BcdNumber, BcdConstImageRecords> BcdConstImage = {
    BcdLiteral("0"),  BcdLiteral("1"),   BcdLiteral("2"),   BcdLiteral("3"),    BcdLiteral("4"),
    BcdLiteral("32"), BcdLiteral("100"), BcdLiteral("256"), BcdLiteral("1000"),
};

uint16_t BcdRegisterConstants(uint16_t address) {
  for (const BcdNumber& record : BcdConstImage) address = emu::RegisterDataObject(address, record);
  return address;
}

constinit const BcdNumber BcdConstUInt32Max = BcdLiteral("4294967295");
constinit const BcdNumber BcdConstLn10 = BcdLiteral("2.3025850929940456840179");
constinit const BcdNumber BcdConst13 = BcdLiteral("13");

}  // namespace fw
