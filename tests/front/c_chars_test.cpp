/*
 * Tests CChars, a character buffer that allocates nothing until text is added and then grows its
 * capacity in whole steps of 4096 bytes. It always keeps a null after the last byte, so Data can
 * be read as a C string. The cases fill the buffer up to each step boundary and check Capacity,
 * Length and the terminator after Append, AppendChar and AppendString.
 */
#include "front/storage/c_chars.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CChars, GrowsInStepsKeepingTheLengthBelowTheCapacity) {
  struct Case {
    std::size_t bytes;
    std::size_t capacity;
  };
  // Capacity is the smallest multiple of 4096 above the length, which leaves room for the
  // terminator: 4095 bytes fit in 4096, but 4096 bytes need 8192.
  for (const Case c :
       {Case{1, 4096}, Case{4095, 4096}, Case{4096, 8192}, Case{8191, 8192}, Case{8192, 12288}}) {
    SCOPED_TRACE(c.bytes);
    CChars buffer;
    const std::string text(c.bytes, 'x');
    buffer.Append(text.data(), text.size());
    EXPECT_EQ(buffer.Capacity(), c.capacity);
    EXPECT_EQ(buffer.Length(), c.bytes);
    EXPECT_EQ(std::string(buffer.Data()), text) << "terminated after the last byte";
  }
}

TEST(CChars, AllocatesNothingUntilTheFirstAppend) {
  CChars buffer;
  EXPECT_EQ(buffer.Capacity(), 0u);
  // Before the first append Data is null, so it must not be read as a string.
  EXPECT_EQ(buffer.Data(), nullptr);
  CChars withText("{\\rtf1");
  // Constructing from a string allocates exactly one step.
  EXPECT_EQ(withText.Capacity(), CChars::kStep);
  EXPECT_STREQ(withText.Data(), "{\\rtf1");
}

TEST(CChars, CharactersAndStringsStayTerminatedAcrossAStep) {
  CChars buffer;
  const std::string start(4094, 'a');
  buffer.Append(start.data(), start.size());
  buffer.AppendChar('b');  // length 4095: the terminator still fits
  EXPECT_EQ(buffer.Capacity(), 4096u);
  buffer.AppendChar('c');  // length 4096 needs the next step
  EXPECT_EQ(buffer.Capacity(), 8192u);
  buffer.AppendString("de");
  // AppendString adds its characters after 'c' and moves the terminator past them, so the length
  // is 4094 + 4 = 4098.
  EXPECT_EQ(std::string(buffer.Data()), start + "bcde");
  EXPECT_EQ(buffer.Length(), 4098u);
}

}  // namespace
