// The names under which the program knows itself: the product name shown as its title and
// stored in the user-memory file, and the key of its application profile.
#pragma once

#include <string>

inline constexpr char ApplicationRegistryKey[] = "QUELD\\NIMBRO\\VELQUIST";

std::u16string ProductName();

// Holds the product name only while a ProductNameScope lives, and is empty otherwise.
extern std::u16string ProductNameString;

// The first word of the product name, which the menu puts before the manual's item.
std::u16string ProductWord();

// Gives `out` the product name, through a ProductNameScope.
void AssignProductName(std::u16string& out);

class ProductNameScope {
 public:
  ProductNameScope();
  ~ProductNameScope();
  ProductNameScope(const ProductNameScope&) = delete;
  ProductNameScope& operator=(const ProductNameScope&) = delete;
};
