#include "platform/open_document.h"

#include <gtest/gtest.h>

namespace {

TEST(OpenDocument, OnlyHttpAndHttpsAddressesAreOpened) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.org/manual", true},
      {"HTTP://example.org/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"calc.exe", false},
      {"/usr/bin/xterm", false},
      {"https:///no-host", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::IsWebAddress(QString::fromUtf8(c.address)), c.opened) << c.address;
  EXPECT_FALSE(platform::OpenWebAddress(QStringLiteral("file:///etc/passwd")));
}

TEST(OpenDocument, AnEmptyFolderOpensNothing) {
  EXPECT_FALSE(platform::OpenLocalDocument(QString(), QStringLiteral("License.rtf")));
}

}  // namespace
