// What the distribution screen shows of a result: its ten digits, as the entry leaves it in
// the result record. The approximations are shown as they are, not the exact values: the
// area 0.975 gives 1.959964028 where the exact quantile is 1.959963985.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/apps/distr_work.h"
#include "firmware/statcalc/distributions/distribution_entry.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/modes.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/statcalc/distributions/distr_machine.h"

namespace {

using namespace dorvelle::test;

struct ShownCase {
  uint8_t type;
  std::vector<std::pair<uint16_t, std::string>> parameters;
  const char* shown;
};

// The plain decimal form of the calculation screen: ten significant digits.
std::string Shown(const fw::BcdNumber& number) {
  fw::MODE_Main = fw::ModeCalculation;
  fw::StateConve = 0;
  fw::SETUP_DISP = 0;
  fw::SETUP_FIG = 0;
  fw::IsSetupDOT = 1;
  fw::IsSetupSeparationDisp = 0;
  fw::bSetDispType = 0;
  fw::IsAddToInputCode = 0;
  fw::FcdShift = 0;
  fw::bFontSize = 10;
  std::array<char, 64> text{};
  fw::FormatNumberText(number, text, 0);
  return text.data();
}

TEST(DistributionDisplayTest, TenDigitsOfEachType) {
  using fw::DistrArea, fw::DistrLambda, fw::DistrP, fw::DistrSigma, fw::DistrTrials, fw::DistrUpper,
      fw::DistrX;
  const std::vector<ShownCase> cases = {
      {1, {{DistrSigma, "1"}}, "0.3989422804"},
      {2, {{DistrUpper, "1"}, {DistrSigma, "1"}}, "0.3413447461"},
      {3, {{DistrArea, "0.975"}, {DistrSigma, "1"}}, "1.959964028"},
      {4, {{DistrX, "3"}, {DistrTrials, "10"}, {DistrP, "0.5"}}, "0.1171875"},
      {5, {{DistrX, "3"}, {DistrTrials, "10"}, {DistrP, "0.5"}}, "0.171875"},
      {6, {{DistrLambda, "2"}}, "0.1353352832"},
      {7, {{DistrX, "5"}, {DistrLambda, "2"}}, "0.983436392"},
      {7, {{DistrX, "2"}, {DistrLambda, "3"}}, "0.4231901028"},
      {4, {{DistrX, "2"}, {DistrTrials, "10"}, {DistrP, "0.3"}}, "0.2334744405"},
  };
  std::vector<DistrRecord> records;
  std::vector<fw::BcdNumber> shown;
  DistrMachine machine;
  ASSERT_TRUE(machine.Run([&] {
    for (const ShownCase& c : cases) {
      std::memset(fw::DistrParams.Data(), 0, fw::DistrParams.Size());
      for (const auto& [address, text] : c.parameters) DistrMachine::SetParameter(address, text);
      fw::MODE_sub = c.type;
      records.push_back(DistrMachine::Call(fw::CalcDistribution));
      fw::BcdNumber value{};
      std::copy_n(emu::KEKKADATA.Data(), fw::BcdBytes, value.begin());
      shown.push_back(value);
    }
  }));
  ASSERT_EQ(records.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(records[i].status, 0) << cases[i].shown;
    EXPECT_EQ(Shown(shown[i]), cases[i].shown);
  }
}

}  // namespace
