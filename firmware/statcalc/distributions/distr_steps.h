// What the distribution routines share: their frame of local numbers on the emulated stack,
// the constants at their registered addresses, and one-line steps over the number engine's
// entries on numbers in memory.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"

namespace fw::distr {

// The prologue of a distribution routine: the return slot, R4-R15 saved and `numbers`
// 14-byte locals below them. The epilogue on destruction gives back SP and R4-R15.
class Frame {
 public:
  explicit Frame(unsigned numbers);
  ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  uint16_t operator[](unsigned i) const { return static_cast<uint16_t>(base_ + BcdBytes * i); }

 private:
  unsigned numbers_;
  uint16_t base_;
};

// The word on top of the emulated stack at a routine's entry: its third operand.
uint16_t StackedOperand();
// Runs `routine` with ER0, ER2 and `third` pushed as the word on top of the stack.
uint8_t CallWithStacked(void (*routine)(), uint16_t first, uint16_t second, uint16_t third);
// R0 := status with Z as a move leaves it.
void Answer(uint8_t status);

// Emulated addresses of constants: 0 to 4 of the engine, and any registered object.
uint16_t EngineConstant(unsigned value);
uint16_t ConstantAt(const void* object);
inline uint16_t Zero() {
  return EngineConstant(0);
}
inline uint16_t One() {
  return EngineConstant(1);
}
inline uint16_t Two() {
  return EngineConstant(2);
}

void Copy(uint16_t to, uint16_t from);
// [at] := the special value of this kind.
void SetKind(uint16_t at, uint8_t kind);
uint8_t KindOf(uint16_t at);

// The engine's entries; each answers the result's kind.
uint8_t Add(uint16_t a, uint16_t b);
uint8_t Sub(uint16_t a, uint16_t b);
uint8_t AddAlt(uint16_t a, uint16_t b);  // without the cancellation rule
uint8_t SubAlt(uint16_t a, uint16_t b);
uint8_t Mul(uint16_t a, uint16_t b);
uint8_t Div(uint16_t a, uint16_t b);
uint8_t Negate(uint16_t a);
uint8_t Abs(uint16_t a);
uint8_t Square(uint16_t a);
uint8_t Reciprocal(uint16_t a);
uint8_t Ln(uint16_t a);
uint8_t Exp(uint16_t a);
uint8_t SquareRoot(uint16_t a);

// The comparison's BcdRelationCode of a against b, and the sign class.
uint8_t Relation(uint16_t a, uint16_t b);
inline bool Less(uint16_t a, uint16_t b) {
  return Relation(a, b) == BcdLess;
}
inline bool Greater(uint16_t a, uint16_t b) {
  return Relation(a, b) == BcdGreater;
}
inline bool Equal(uint16_t a, uint16_t b) {
  return Relation(a, b) == BcdEqual;
}
uint8_t SignOf(uint16_t a);
inline bool IsNegative(uint16_t a) {
  return SignOf(a) == BcdSignNegative;
}
inline bool IsZero(uint16_t a) {
  return SignOf(a) == BcdSignZero;
}
// The decimal exponent (BcdExponentOf).
int16_t ExponentOf(uint16_t a);

// The break key polled through the service: true when AC was pressed (LastKey set).
bool BreakPressed();

}  // namespace fw::distr
