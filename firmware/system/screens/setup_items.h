// The setup items 0xEC02-0xEC6A: the setting each one writes and the value it writes. Choosing
// an item and marking the choice in force both read this one table, so what a list marks is
// always what its items wrote.
#pragma once

#include <cstdint>

#include "runtime/ram_variable.h"

namespace fw {

// Where an item's value goes: a byte of the system block, a 16-bit word of the graph overlay,
// the word of the function the graph application works on (f(x) or g(x)), or the input and
// output forms read as one value.
class SetupSetting {
 public:
  constexpr SetupSetting(emu::RamU8 byte) : kind_(Kind::Byte), of_f_(byte.Address()), of_g_(byte.Address()) {}
  constexpr SetupSetting(emu::RamU16 word)
      : kind_(Kind::Word), of_f_(word.Address()), of_g_(word.Address()) {}
  constexpr SetupSetting(emu::RamU16 of_f, emu::RamU16 of_g)
      : kind_(Kind::ChosenFunctionWord), of_f_(of_f.Address()), of_g_(of_g.Address()) {}

  // IsSetup2D and IsSetupMathLineOUT as 0-3: natural input with exact or decimal output, then
  // linear input with the same two.
  static constexpr SetupSetting InputOutput() { return SetupSetting(); }

  // The value in force; NoValue when the input and output forms hold bytes no item writes.
  uint16_t Get() const;
  void Set(uint16_t value) const;

  static constexpr uint16_t NoValue = 0xFFFF;

 private:
  enum class Kind : uint8_t { Byte, Word, ChosenFunctionWord, InputOutput };
  constexpr SetupSetting() : kind_(Kind::InputOutput), of_f_(0), of_g_(0) {}
  uint16_t Address() const;

  Kind kind_;
  uint16_t of_f_;
  uint16_t of_g_;
};

// What follows the write, and so what the item answers.
enum class SetupFollow : uint8_t {
  Plain,           // rule R
  Digits,          // SETUP_FIG from the item too: Fix 0-9 are FixDigitsItems, Sci 0-9 SciDigitsItems
  ComplexForm,     // ComplexDispState cleared
  EmptyList,       // the statistics or table list emptied
  InputForm,       // the input screen rebuilt
  FontSize,        // the line redrawn in the new font
  Simplification,  // back to the calculation line, rebuilt
  Verify,          // in the calculation modes, back to the calculation line, rebuilt
  ShowIfDefined,   // written only while the chosen function has a definition
  NoRebuild,       // auto power off: never asks for a rebuild
};

// How the item's list marks it.
enum class SetupMark : uint8_t {
  Exact,    // while the setting holds the item's value
  OrOther,  // also for any value no other row of the list holds
  None,     // the list marks no choice
};

struct SetupItem {
  uint16_t item;
  SetupSetting setting;
  uint16_t value;
  SetupFollow follow = SetupFollow::Plain;
  SetupMark mark = SetupMark::Exact;
};

// The row of a setup item; null for an item that writes nothing.
const SetupItem* FindSetupItem(uint16_t item);

}  // namespace fw
