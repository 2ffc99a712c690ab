// The RAM map lists the calculation work area by the factor list's own names and places:
// the count, the thirteen exponents and the thirteen factors.
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>

#include "firmware/statcalc/factor_list_work.h"
#include "front/devtools/ram_map_catalogue.h"
#include "front/devtools/ram_map_listings.h"

namespace {

std::string LineStart(unsigned address) {
  return QString::asprintf("\r\n%04X: ", address).toStdString();
}

// The line of the listing that starts at `address`, without its line break.
std::string LineAt(const std::string& listing, unsigned address) {
  const std::size_t start = listing.find(LineStart(address));
  if (start == std::string::npos) return {};
  const std::size_t end = listing.find("\r\n", start + 2);
  return listing.substr(start + 2, end - start - 2);
}

TEST(FactorListLayoutTest, TheWorkAreaListingNamesTheFactorList) {
  const RamAreaEntry& node = RamAreaCatalogue()[42];
  ASSERT_EQ(std::string(node.name), "ANS/TIMES/OBCD");
  EXPECT_EQ(node.start, fw::ANS.Address());
  EXPECT_EQ(node.start + node.size, fw::FactorListEnd);

  auto image = std::make_unique<RamSnapshot>();
  const RamDumpFormatter f(*image);
  std::string listing;
  FormatCompWork(f, listing, node.name, f.At(node.start));
  EXPECT_FALSE(LineAt(listing, fw::ANS.Address()).empty()) << "the count";
  for (unsigned i = 0; i < fw::FactorSlots; ++i) {
    const std::string line = LineAt(listing, fw::TIMES.Address() + i);
    EXPECT_NE(line.find(QString::asprintf("TIMES_%02u", i + 1).toStdString()), std::string::npos) << line;
  }
  // The numbers' lines start at each factor, 14 bytes apart, and stop at the end.
  for (unsigned i = 0; i < fw::FactorSlots; ++i)
    EXPECT_FALSE(LineAt(listing, fw::OBCD.Address() + i * fw::BcdBytes).empty()) << "factor " << i;
  EXPECT_TRUE(LineAt(listing, fw::FactorListEnd).empty());
}

}  // namespace
