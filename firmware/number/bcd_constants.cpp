#include "firmware/number/bcd_constants.h"

#include <string_view>

#include "runtime/code_tables.h"

namespace fw {

namespace {

// A kernel table value 0.d1 d2 ... d26 (the 26 digits given as text) in slot order: byte 0
// is zero (the places d27 d28), byte 1 holds d25 d26 and byte 13 d1 d2.
consteval BcdNumber TableFraction(std::string_view digits) {
  if (digits.size() != 26) detail::InvalidBcdLiteral();
  BcdNumber record{};
  for (std::size_t pair = 0; pair < 13; ++pair) {
    const char high = digits[2 * pair];
    const char low = digits[2 * pair + 1];
    if (high < '0' || high > '9' || low < '0' || low > '9') detail::InvalidBcdLiteral();
    record[13 - pair] = static_cast<uint8_t>((high - '0') << 4 | (low - '0'));
  }
  return record;
}

// An ordinary number in work-slot order, ready to be moved into a slot as it stands.
consteval BcdNumber WorkForm(const BcdNumber& n) {
  BcdNumber slot{};
  slot[0] = n[BcdExponentLow];
  slot[1] = n[BcdExponentHigh];
  for (std::size_t i = 1; i <= 11; ++i) slot[13 - i] = n[i];
  slot[13] = n[0];
  return slot;
}

}  // namespace

// The table values are the exact values rounded half up at the 26th decimal place:
// log10(e) / 10 first, then log10(1 + 10^-k) x 10^(k-1) for k = 0..25, log10(e) itself
// cut after 23 digits, then atan(10^-k) in quarter turns x 10^(k-1) for k = 0..13.
constinit const std::array<BcdNumber, BcdConstImageRecords> BcdConstImage = {
    BcdLiteral("0"),
    BcdLiteral("1"),
    BcdLiteral("2"),
    BcdLiteral("3"),
    BcdLiteral("4"),
    BcdLiteral("32"),
    BcdLiteral("100"),
    BcdLiteral("256"),
    BcdLiteral("1000"),
    TableFraction("04342944819032518276511289"),
    TableFraction("03010299956639811952137389"),
    TableFraction("04139268515822504075019997"),
    TableFraction("04321373782642574275188178"),
    TableFraction("04340774793186406689213878"),
    TableFraction("04342727686266963731352759"),
    TableFraction("04342923104453186855493472"),
    TableFraction("04342942647561556407439426"),
    TableFraction("04342944601885291801367020"),
    TableFraction("04342944797317794326113524"),
    TableFraction("04342944816861045868442678"),
    TableFraction("04342944818815371035574140"),
    TableFraction("04342944819010803552416271"),
    TableFraction("04342944819030346804101774"),
    TableFraction("04342944819032301129270338"),
    TableFraction("04342944819032496561787194"),
    TableFraction("04342944819032516105038880"),
    TableFraction("04342944819032518059364048"),
    TableFraction("04342944819032518254796565"),
    TableFraction("04342944819032518274339817"),
    TableFraction("04342944819032518276294142"),
    TableFraction("04342944819032518276489574"),
    TableFraction("04342944819032518276509118"),
    TableFraction("04342944819032518276511072"),
    TableFraction("04342944819032518276511267"),
    TableFraction("04342944819032518276511287"),
    TableFraction("04342944819032518276511289"),
    WorkForm(BcdLiteral("0.43429448190325182765112")),
    TableFraction("05000000000000000000000000"),
    TableFraction("06345103486110713902995424"),
    TableFraction("06365985529816510298238028"),
    TableFraction("06366195601611178777452819"),
    TableFraction("06366197702455154479159926"),
    TableFraction("06366197723463606839978889"),
    TableFraction("06366197723673691364847460"),
    TableFraction("06366197723675792210096272"),
    TableFraction("06366197723675813218548760"),
    TableFraction("06366197723675813428633285"),
    TableFraction("06366197723675813430734130"),
    TableFraction("06366197723675813430755138"),
    TableFraction("06366197723675813430755348"),
    TableFraction("06366197723675813430755351"),
};

uint16_t BcdRegisterConstants(uint16_t address) {
  for (const BcdNumber& record : BcdConstImage) address = emu::RegisterDataObject(address, record);
  return address;
}

constinit const BcdNumber BcdConstUInt32Max = BcdLiteral("4294967295");
constinit const BcdNumber BcdConstLn10 = BcdLiteral("2.3025850929940456840179");
constinit const BcdNumber BcdConst13 = BcdLiteral("13");

}  // namespace fw
