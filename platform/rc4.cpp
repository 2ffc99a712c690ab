/*
 * Implements RC4: the constructor shuffles a 256-byte permutation with the key, and each Apply
 * step advances i_ and j_ to draw one keystream byte.
 */
#include "platform/rc4.h"

#include <cassert>
#include <utility>

namespace platform {

Rc4::Rc4(std::span<const uint8_t> key) {
  assert(!key.empty() && key.size() <= 256);
  for (unsigned n = 0; n < 256; ++n) state_[n] = static_cast<uint8_t>(n);
  uint8_t j = 0;
  for (unsigned n = 0; n < 256; ++n) {
    // Key bytes repeat cyclically, and uint8_t arithmetic wraps modulo 256.
    j = static_cast<uint8_t>(j + state_[n] + key[n % key.size()]);
    std::swap(state_[n], state_[j]);
  }
}

void Rc4::Apply(std::span<uint8_t> data) {
  for (uint8_t& byte : data) {
    i_ = static_cast<uint8_t>(i_ + 1);
    j_ = static_cast<uint8_t>(j_ + state_[i_]);
    std::swap(state_[i_], state_[j_]);
    byte ^= state_[static_cast<uint8_t>(state_[i_] + state_[j_])];
  }
}

}  // namespace platform
