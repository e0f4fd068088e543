#pragma once

#include <cmath>

namespace quillon {

// The window is designed in twips; 15 twips make one device-independent
// pixel, so Qt's high-DPI scaling enlarges the layout on dense screens.
constexpr double kTwipsPerPixel = 15.0;

inline int TwipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

}  // namespace quillon
