/*
 * Computes a SHA-1 digest of a byte span through Qt's hashing and returns it as a fixed 20-byte
 * array.
 */
#include "platform/sha1_digest.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <algorithm>

namespace platform {

std::array<uint8_t, 20> Sha1Digest(std::span<const uint8_t> bytes) {
  const QByteArray digest = QCryptographicHash::hash(
      QByteArrayView(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
      QCryptographicHash::Sha1);
  std::array<uint8_t, 20> out{};
  // A SHA-1 result is 20 bytes, so copying out.size() bytes fits exactly.
  std::copy_n(reinterpret_cast<const uint8_t*>(digest.constData()), out.size(), out.begin());
  return out;
}

}  // namespace platform
