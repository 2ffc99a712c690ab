// Instruction helpers of the converted routines: one routine per instruction kind of the
// emulated machine whose flag rules take more than a line, updating the result and Regs.PSW
// exactly as the machine does, and the condition tests that read the flags.
//
// A byte operand is any byte (a register of Regs or a buffer); a word operand is a pointer
// to the low byte of a little-endian word; memory operands are emulated addresses.
#pragma once

#include <cstdint>

namespace emu {

// Arithmetic. PSW is rewritten (C, Z, S, OV, HC computed; bits 0x08, 0x02, 0x01 cleared),
// except where noted.
void EmuAdd8(uint8_t& r, uint8_t v);
void EmuAdd16(uint8_t* w, uint16_t x);
void EmuAddc8(uint8_t& r, uint8_t v);  // Z chains: set only when it was set and the byte is 0
void EmuSub8(uint8_t& r, uint8_t v);
void EmuSubc8(uint8_t& r, uint8_t v);  // Z chains as for EmuAddc8
void EmuCmp8(uint8_t a, uint8_t v);
void EmuCmp16(uint16_t w, uint16_t x);
void EmuIncMem(uint16_t address);  // RAM only; elsewhere nothing happens
void EmuDecMem(uint16_t address);
void EmuMul8(uint8_t* w, uint8_t v);  // w = low byte of w times v; only Z changes
void EmuDaa(uint8_t& r);              // C, Z, S, HC change
void EmuDas(uint8_t& r);              // Z, S, HC change; C keeps the borrow

// Logic, moves and loads: only Z and S change.
void EmuAnd8(uint8_t& r, uint8_t v);
void EmuOr8(uint8_t& r, uint8_t v);
void EmuXor8(uint8_t& r, uint8_t v);
void EmuMov8(uint8_t& r, uint8_t v);
void EmuMov16(uint8_t* w, uint16_t x);
// Copies n bytes from RAM or the data image into the register group r. When any of the
// n addresses is unmapped, r stays as it was; Z and S are then taken from its old bytes.
void EmuLoad(uint8_t* r, uint16_t address, unsigned n);

// Bit operations on a one-bit mask: only Z changes.
void EmuTestBit(uint8_t value, uint8_t mask);
void EmuTestBitMem(uint16_t address, uint8_t mask);  // RAM or data image
void EmuSetBitMem(uint16_t address, uint8_t mask);   // RAM only
void EmuResetBit(uint8_t& r, uint8_t mask);

// Shifts by n mod 8 (0 changes nothing): only C changes.
void EmuSll8(uint8_t& r, unsigned n);
void EmuSllc8(uint8_t& r, uint8_t low, unsigned n);  // low's top bits shift in
void EmuSrl8(uint8_t& r, unsigned n);
void EmuSrlc8(uint8_t& r, uint8_t high, unsigned n);  // high's low bits shift in

// Conditions on the current flags; PSW unchanged.
bool EmuCondGe();   // C = 0
bool EmuCondLt();   // C = 1
bool EmuCondGt();   // C = 0 and Z = 0
bool EmuCondLe();   // C = 1 or Z = 1
bool EmuCondLts();  // S xor OV
bool EmuCondGts();  // Z = 0 and S = OV
bool EmuCondLes();  // Z = 1 or S != OV
bool EmuCondNe();   // Z = 0
bool EmuCondEq();   // Z = 1

}  // namespace emu
