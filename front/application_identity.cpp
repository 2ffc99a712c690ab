/*
 * Holds the product name as a UTF-16 constant and puts it in the shared ProductNameString while a
 * ProductNameScope lives.
 */
#include "front/application_identity.h"

namespace {

constexpr char16_t kProductName[] = u"TORRIVAN Simulator Ver.USB";

}  // namespace

std::u16string ProductNameString;

std::u16string ProductName() {
  return kProductName;
}

std::size_t ProductNameByteLength() {
  // Two bytes per UTF-16 unit, without the ending zero.
  return 2 * (std::size(kProductName) - 1);
}

ProductNameScope::ProductNameScope() {
  ProductNameString = kProductName;
}

ProductNameScope::~ProductNameScope() {
  ProductNameString.clear();
}
