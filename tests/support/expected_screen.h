// A screen as its texts should draw it, made on the first page of an idle or stopped
// machine, and the screen the machine shows, both as text art (' ' . o # for grey levels
// 0-3) of rows 1-63, so that a failure shows the two pictures.
#pragma once

#include <functional>
#include <string>

#include "runtime/machine_link.h"

namespace dorvelle::test {

// Columns 0-187: the lists' rows and cursor bar, without the scroll bar at the right edge.
inline constexpr int kScreenArtWidth = 188;

// What `draw` puts on a cleared first page in font 14 and grey level 3; the page and the
// drawing state are as before afterwards.
std::string ExpectedScreenArt(const std::function<void()>& draw);

std::string ShownScreenArt(const emu::PixelBuffer& pixels);

}  // namespace dorvelle::test
