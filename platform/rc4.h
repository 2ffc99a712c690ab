// The RC4 stream cipher, as the user-memory file is encrypted with it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace platform {

class Rc4 {
 public:
  // The key holds 1 to 256 bytes.
  explicit Rc4(std::span<const uint8_t> key);

  // Encrypts or decrypts in place, continuing the one key stream across calls.
  void Apply(std::span<uint8_t> data);

 private:
  std::array<uint8_t, 256> state_;
  uint8_t i_ = 0;
  uint8_t j_ = 0;
};

}  // namespace platform
