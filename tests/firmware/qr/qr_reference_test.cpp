// The encoder's codewords and the symbols drawn into a display page against the symbols of
// an independent library (tests/oracle/qr_reference_symbols.py), and read back by zbarimg.
#include <gtest/gtest.h>

#include "firmware/qr/qr_encode.h"
#include "firmware/qr/qr_symbol.h"
#include "tests/firmware/qr/qr_test_support.h"
#include "tests/support/machine_fixture.h"

namespace {

using qr_test::ReferenceCase;

// The fixture holds one codeword buffer that every Encode call writes into, so the tests compare
// codewords_ right after Encode and before the next case replaces it.
class QrReferenceTest : public dorvelle::test::MachineTest {
 protected:
  // The record points at the fixture's buffer before EncodeQrData writes through it, and it
  // targets the second display page, which both tests read back after each BuildQrSymbol. A failed
  // encode is reported, but the record is still returned.
  fw::QrSymbolRecord Encode(const ReferenceCase& c) {
    fw::QrSymbolRecord record;
    record.codewords = &codewords_;
    record.structured_append = c.append;
    record.parity = c.parity;
    record.page = fw::kQrPageVram2;
    EXPECT_TRUE(fw::EncodeQrData(record, c.level, static_cast<uint8_t>(c.version), c.text.data(),
                                 static_cast<int>(c.text.size())))
        << c.name;
    return record;
  }

  fw::QrCodewordBuffer codewords_{};
};

TEST_F(QrReferenceTest, CodewordsAndSymbolsUnderEveryMaskEqualTheLibrarys) {
  const auto cases = qr_test::ReadReferenceCases();
  // Requiring exactly 16 cases keeps a short or empty reference file from passing with nothing
  // checked.
  ASSERT_EQ(cases.size(), 16u);
  for (const ReferenceCase& c : cases) {
    const fw::QrSymbolRecord record = Encode(c);
    ASSERT_EQ(record.codeword_count, c.codewords.size()) << c.name;
    EXPECT_EQ(record.version, c.version);
    // For version 3 this is 29 modules a side, and for version 11 it is 61.
    EXPECT_EQ(record.module_count, 4 * c.version + 17);
    EXPECT_EQ(record.doubled_modules, c.version == 3 ? 0x80 : 0);
    // This compares only the first c.codewords.size() bytes of the buffer. Any bytes after them
    // are not checked.
    EXPECT_TRUE(std::equal(c.codewords.begin(), c.codewords.end(), codewords_.begin())) << c.name;
    for (uint8_t mask = 0; mask < 8; ++mask) {
      ASSERT_TRUE(fw::BuildQrSymbol(record, mask)) << c.name;
      std::string fault;
      const auto drawn = qr_test::ReadModules(fw::SecondPage(), c.version, 0, 0, &fault);
      // An empty fault string is the expectation: ReadModules reports in it anything wrong that it
      // met while reading the drawn modules.
      EXPECT_EQ(fault, "") << c.name << " mask " << int{mask};
      EXPECT_EQ(qr_test::ModulesText(drawn), qr_test::ModulesText(c.masks[mask]))
          << c.name << " mask " << int{mask};
    }
  }
}

std::string Text(const ReferenceCase& c) {
  return std::string(c.text.begin(), c.text.end());
}

// zbar gives the Kanji segment in UTF-8.
std::string Utf8Text(const ReferenceCase& c) {
  std::string text = Text(c);
  // These are the Shift-JIS bytes of the Kanji pair. Only their first occurrence, all 4 bytes, is
  // swapped for the UTF-8 text that zbar returns.
  const std::string shift_jis = "\x8A\xBF\x8E\x9A";
  if (const auto at = text.find(shift_jis); at != std::string::npos) text.replace(at, 4, "漢字");
  return text;
}

TEST_F(QrReferenceTest, ADecoderReadsEverySymbolWithoutHeaderUnderEveryMask) {
  for (const ReferenceCase& c : qr_test::ReadReferenceCases()) {
    // Cases with a structured-append header are skipped, because each symbol here is decoded on
    // its own.
    if (c.append != 0) continue;
    const fw::QrSymbolRecord record = Encode(c);
    for (uint8_t mask = 0; mask < 8; ++mask) {
      ASSERT_TRUE(fw::BuildQrSymbol(record, mask));
      const auto drawn = qr_test::ReadModules(fw::SecondPage(), c.version, 0, 0);
      EXPECT_EQ(qr_test::DecodeSymbols({drawn}), Utf8Text(c)) << c.name << " mask " << int{mask};
    }
  }
}

}  // namespace
