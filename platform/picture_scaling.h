// Scaling of pictures to a window size (what the imaging component's cubic scaling did).
#pragma once

class QImage;

namespace platform {

// A new 32-bit picture of width x height, or a null image when the source is null or the
// size is empty. Whole multiples are taken without smoothing, so the display's dots stay
// sharp; only the remaining fraction is smoothed.
QImage ScaleBitmapWic(int width, int height, const QImage& picture);

}  // namespace platform
