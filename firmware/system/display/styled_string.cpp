/*
 * Wraps DrawString in a temporary grey level; GradationType is reset to 3, not to its previous
 * value.
 */
#include "firmware/system/display/styled_string.h"

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/text_drawing.h"

namespace fw {

int DrawStringStyled(int x, int y, std::string_view text, uint8_t level) {
  GradationType = level;
  const int drawn = DrawString(x, y, text);
  GradationType = 3;
  return drawn;
}

}  // namespace fw
