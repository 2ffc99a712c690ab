/*
 * Formats the four numbers of DORVELLE_FILE_VERSION as dotted text; empty when the build defines
 * none.
 */
#include "front/app/file_version.h"

#include <iterator>

QString GetFileVersionText() {
#ifdef DORVELLE_FILE_VERSION
  constexpr unsigned long kParts[] = {DORVELLE_FILE_VERSION};
  static_assert(std::size(kParts) == 4);
  return QString::asprintf("%lu.%lu.%lu.%lu", kParts[0], kParts[1], kParts[2], kParts[3]);
#else
  return {};
#endif
}
