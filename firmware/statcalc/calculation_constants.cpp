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

constinit const std::array<uint8_t, 200> CompositeSkipTable{};

constinit const BcdNumber PrimeFactorBound = BcdLiteral("1018081");

constinit const std::array<BcdNumber, 6> NormalTailCoefficients = {
    BcdLiteral("0.2316419"),   BcdLiteral("0.31938153"),   BcdLiteral("-0.356563782"),
    BcdLiteral("1.781477937"), BcdLiteral("-1.821255978"), BcdLiteral("1.330274429"),
};

}  // namespace fw
