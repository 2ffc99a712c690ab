#include "firmware/statcalc/calculation_constants.h"

namespace fw {

constinit const std::array<uint8_t, 16> SolveStartTable = {
    0x00, 0x01, 0x00, 0x06, 0x95, 0x00, 0x95, 0x05, 0x50, 0x00, 0x50, 0x05, 0x07, 0x01, 0x07, 0x06,
};

// Computed with mpmath and rounded to nearest (tests/oracle/data_image.py).
constinit const std::array<BcdNumber, 19> GaussKronrodConstants = {
    BcdLiteral("0.4179591836734693877551"),    // centre, 7-point weight
    BcdLiteral("0.209482141084727828013"),     // centre, 15-point weight
    BcdLiteral("0.94910791234275852452619"),   // Gauss node
    BcdLiteral("0.063092092629978553290701"),  //   15-point weight
    BcdLiteral("0.12948496616886969327061"),   //   7-point weight
    BcdLiteral("0.74153118559939443986386"),   // Gauss node
    BcdLiteral("0.14065325971552591874519"),   //   15-point weight
    BcdLiteral("0.27970539148927666790147"),   //   7-point weight
    BcdLiteral("0.40584515137739716690661"),   // Gauss node
    BcdLiteral("0.19035057806478540991326"),   //   15-point weight
    BcdLiteral("0.38183005050511894495037"),   //   7-point weight
    BcdLiteral("0.99145537112081263920685"),   // Kronrod node
    BcdLiteral("0.022935322010529224963732"),  //   weight
    BcdLiteral("0.86486442335976907278971"),   // Kronrod node
    BcdLiteral("0.10479001032225018383988"),   //   weight
    BcdLiteral("0.58608723546769113029414"),   // Kronrod node
    BcdLiteral("0.16900472663926790282658"),   //   weight
    BcdLiteral("0.20778495500789846760069"),   // Kronrod node
    BcdLiteral("0.20443294007529889241416"),   //   weight
};

constinit const BcdNumber LargestNumber = BcdLiteral("9.9999999999999999999999e99");

namespace {

constexpr bool HasDivisorBelow(unsigned n, unsigned limit) {
  for (unsigned d = 2; d < limit && d * d <= n; ++d)
    if (n % d == 0) return true;
  return false;
}

constexpr std::array<uint8_t, 200> BuildCompositeSkipTable() {
  std::array<uint8_t, 200> table{};
  std::size_t at = 0;
  for (unsigned n = 7; n < 1000 && at < table.size(); ++n) {
    if (n % 2 == 0 || n % 3 == 0 || n % 5 == 0 || !HasDivisorBelow(n, n)) continue;
    // Byte 0 is the flag nibble and the first digit, byte 1 the next two digits.
    const unsigned hundreds = n / 100, tens = n / 10 % 10, units = n % 10;
    const auto byte0 = static_cast<uint8_t>(n >= 100 ? hundreds : tens);
    const auto byte1 = static_cast<uint8_t>(n >= 100 ? (tens << 4 | units) : units << 4);
    table[at++] = byte1;
    table[at++] = byte0;
  }
  return table;
}

}  // namespace

constinit const std::array<uint8_t, 200> CompositeSkipTable = BuildCompositeSkipTable();

constinit const BcdNumber PrimeFactorBound = BcdLiteral("1018081");

constinit const std::array<BcdNumber, 6> NormalTailCoefficients = {
    BcdLiteral("0.2316419"),   BcdLiteral("0.31938153"),   BcdLiteral("-0.356563782"),
    BcdLiteral("1.781477937"), BcdLiteral("-1.821255978"), BcdLiteral("1.330274429"),
};

}  // namespace fw
