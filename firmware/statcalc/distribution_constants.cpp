/*
 * Holds the fixed BCD constants and coefficient tables used by the distribution and error-function
 * code. Each value is a constinit BcdNumber built from a decimal literal, so it is already in its
 * final form before any code runs. The static_asserts check that the grouped coefficient types are
 * plain runs of numbers with no padding between them. That lets the code that reads them walk each
 * group one BcdBytes slot at a time.
 */
#include "firmware/statcalc/distribution_constants.h"

namespace fw {

// RationalCoefficients<N> must be exactly 2N+1 numbers: N+1 in the numerator and N in the
// denominator. For N = 6 that is 7 + 6 = 13, matching the 7 and 6 literals given to
// ErfcMidCoefficients below.
static_assert(sizeof(RationalCoefficients<6>) == 13 * BcdBytes, "coefficients must lie back to back");
// ErfInvCoefficientTables must be 4 + 4 + 4 + 2 = 14 numbers with no gaps, as filled in
// ErfInvCoefficients below.
static_assert(sizeof(ErfInvCoefficientTables) == 14 * BcdBytes, "tables must lie back to back");

constinit const BcdNumber DistrHalf = BcdLiteral("0.5");
constinit const BcdNumber DistrTwelve = BcdLiteral("12");
// The two bounds are the same magnitude with opposite signs.
constinit const BcdNumber DistrPlusMax = BcdLiteral("9.99e99");
constinit const BcdNumber DistrMinusMax = BcdLiteral("-9.99e99");
// The literals from here to DistrLnSqrtTwoPi are, in order, ln 10, √2, √π/2, √(2π), 1/√π, ln √π
// and ln √(2π), each given to about 23 significant digits.
constinit const BcdNumber DistrLn10 = BcdLiteral("2.302585092994045684018");
constinit const BcdNumber DistrSqrt2 = BcdLiteral("1.4142135623730950488017");
constinit const BcdNumber DistrSqrtPiHalf = BcdLiteral("0.88622692545275801364908");
constinit const BcdNumber DistrSqrtTwoPi = BcdLiteral("2.5066282746310005024158");
constinit const BcdNumber DistrInvSqrtPi = BcdLiteral("0.56418958354775628694808");
constinit const BcdNumber DistrLnSqrtPi = BcdLiteral("0.57236494292470008707171");
constinit const BcdNumber DistrLnSqrtTwoPi = BcdLiteral("0.91893853320467274178033");
// DistrToleranceCopy repeats this value as a separate object, so each has its own address.
constinit const BcdNumber DistrTolerance = BcdLiteral("3e-7");
constinit const BcdNumber DistrToleranceCopy = BcdLiteral("3e-7");

// ln k! rounded to nearest at 23 significant digits, as tests/oracle/data_image.py computes it.
constinit const std::array<BcdNumber, 50> LnFactorialTable = {
    BcdLiteral("0.69314718055994530941723"),  // ln 2!
    BcdLiteral("1.7917594692280550008125"),   // ln 3!
    BcdLiteral("3.1780538303479456196469"),   // ln 4!
    BcdLiteral("4.7874917427820459942477"),   // ln 5!
    BcdLiteral("6.5792512120101009950602"),   // ln 6!
    BcdLiteral("8.5251613610654143001655"),   // ln 7!
    BcdLiteral("10.604602902745250228417"),   // ln 8!
    BcdLiteral("12.801827480081469611208"),   // ln 9!
    BcdLiteral("15.104412573075515295226"),   // ln 10!
    BcdLiteral("17.502307845873885839288"),   // ln 11!
    BcdLiteral("19.987214495661886149517"),   // ln 12!
    BcdLiteral("22.552163853123422885571"),   // ln 13!
    BcdLiteral("25.191221182738681500093"),   // ln 14!
    BcdLiteral("27.899271383840891566089"),   // ln 15!
    BcdLiteral("30.671860106080672803758"),   // ln 16!
    BcdLiteral("33.505073450136888884008"),   // ln 17!
    BcdLiteral("36.395445208033053576216"),   // ln 18!
    BcdLiteral("39.339884187199494036225"),   // ln 19!
    BcdLiteral("42.33561646075348502966"),    // ln 20!
    BcdLiteral("45.38013889847690802616"),    // ln 21!
    BcdLiteral("48.47118135183522387964"),    // ln 22!
    BcdLiteral("51.606675567764373570446"),   // ln 23!
    BcdLiteral("54.784729398112319190093"),   // ln 24!
    BcdLiteral("58.003605222980519939295"),   // ln 25!
    BcdLiteral("61.261701761002001984766"),   // ln 26!
    BcdLiteral("64.557538627006331058951"),   // ln 27!
    BcdLiteral("67.889743137181534982891"),   // ln 28!
    BcdLiteral("71.257038967168009010074"),   // ln 29!
    BcdLiteral("74.658236348830164385488"),   // ln 30!
    BcdLiteral("78.092223553315310631417"),   // ln 31!
    BcdLiteral("81.557959456115037178503"),   // ln 32!
    BcdLiteral("85.05446701758151741396"),    // ln 33!
    BcdLiteral("88.580827542197678803627"),   // ln 34!
    BcdLiteral("92.136175603687092483333"),   // ln 35!
    BcdLiteral("95.719694542143202484958"),   // ln 36!
    BcdLiteral("99.330612454787426929326"),   // ln 37!
    BcdLiteral("102.96819861451381269875"),   // ln 38!
    BcdLiteral("106.6317602606434591262"),    // ln 39!
    BcdLiteral("110.32063971475739542905"),   // ln 40!
    BcdLiteral("114.03421178146170323292"),   // ln 41!
    BcdLiteral("117.77188139974507153884"),   // ln 42!
    BcdLiteral("121.53308151543863396231"),   // ln 43!
    BcdLiteral("125.31727114935689512521"),   // ln 44!
    BcdLiteral("129.1239336391272148826"),    // ln 45!
    BcdLiteral("132.95257503561630988282"),   // ln 46!
    BcdLiteral("136.80272263732636846964"),   // ln 47!
    BcdLiteral("140.67392364823425939871"),   // ln 48!
    BcdLiteral("144.56574394634488600892"),   // ln 49!
    BcdLiteral("148.47776695177303206754"),   // ln 50!
    BcdLiteral("152.40959258449735783918"),   // ln 51!
};

// Repeats DistrHalf's value as a separate constant.
constinit const BcdNumber DistrHalfCopy = BcdLiteral("0.5");

// With N = 2 there are three numerator coefficients and two denominator coefficients. The
// numerator's first coefficient carries the 2/√π factor.
constinit const RationalCoefficients<2> ErfSmallCoefficients = {
    .numerator = {BcdLiteral("1.1283791670955125738962"),  // 2/√π
                  BcdLiteral("0.081976264276169716906986"), BcdLiteral("0.016969316330557260726684")},
    .denominator = {BcdLiteral("0.40598290598290598290598"), BcdLiteral("0.050366300366300366300366")},
};

// With N = 6 there are seven numerator coefficients and six denominator coefficients. The leading
// numerator coefficient is exactly 1.
constinit const RationalCoefficients<6> ErfcMidCoefficients = {
    .numerator = {BcdLiteral("1"), BcdLiteral("1.0213823260467368761962"),
                  BcdLiteral("0.56882505631423855660855"), BcdLiteral("0.17212935576442457603972"),
                  BcdLiteral("0.029514089875742281891128"), BcdLiteral("0.002139301967053695493992"),
                  BcdLiteral("0.0000014628351584990054907445")},
    .denominator = {BcdLiteral("2.1497614931422494500924"), BcdLiteral("1.9945711394000954570829"),
                    BcdLiteral("1.0252531616748773901382"), BcdLiteral("0.30898131449895713446915"),
                    BcdLiteral("0.051976263908282951027701"), BcdLiteral("0.0038320065917730386683915")},
};

// With N = 3 there are four numerator coefficients and three denominator coefficients. The
// denominator values are short exact decimals, unlike the 23-digit numerator values.
constinit const RationalCoefficients<3> ErfcTailCoefficients = {
    .numerator = {BcdLiteral("0.28209479177387814347404"),  // 1/(2√π)
                  BcdLiteral("3.3851375012865377216885"), BcdLiteral("8.6744148470467529118267"),
                  BcdLiteral("1.6925687506432688608442")},
    .denominator = {BcdLiteral("13.5"), BcdLiteral("47.25"), BcdLiteral("39.375")},
};

// Separates the values that use the central tables of ErfInvCoefficients from those that use the
// tail tables.
constinit const BcdNumber ErfInvSplitPoint = BcdLiteral("0.7");

// These coefficients carry only 9 or 10 significant digits, not the 23 of the tables above. The
// two tail denominator coefficients hold only 8.
constinit const ErfInvCoefficientTables ErfInvCoefficients = {
    .central_numerator = {BcdLiteral("0.886226899"), BcdLiteral("-1.645349621"), BcdLiteral("0.914624893"),
                          BcdLiteral("-0.140543331")},
    .central_denominator = {BcdLiteral("-2.118377725"), BcdLiteral("1.442710462"), BcdLiteral("-0.329097515"),
                            BcdLiteral("0.012229801")},
    .tail_numerator = {BcdLiteral("-1.970840454"), BcdLiteral("-1.624906493"), BcdLiteral("3.429567803"),
                       BcdLiteral("1.641345311")},
    .tail_denominator = {BcdLiteral("3.5438892"), BcdLiteral("1.6370678")},
};

}  // namespace fw
