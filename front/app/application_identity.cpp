/*
 * The product name lives in one constant; ProductNameString holds it only while a ProductNameScope
 * lives, which AssignProductName opens just long enough to copy it.
 */
#include "front/app/application_identity.h"

namespace {

constexpr char16_t kProductName[] = u"TORRIVAN Simulator Ver.USB";

}  // namespace

std::u16string ProductNameString;

std::u16string ProductName() {
  return kProductName;
}

std::u16string ProductWord() {
  const std::u16string name = kProductName;
  // With no space, find gives npos and the whole name is returned.
  return name.substr(0, name.find(u' '));
}

void AssignProductName(std::u16string& out) {
  const ProductNameScope scope;
  out = ProductNameString;
}

ProductNameScope::ProductNameScope() {
  ProductNameString = kProductName;
}

ProductNameScope::~ProductNameScope() {
  ProductNameString.clear();
}
