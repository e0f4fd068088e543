#pragma once

#include <QSizeF>

#include "ui/window_controls.h"

namespace quillon {

// The inner size the last re-layout saw, in twips; zero until the first
// call, which only records it.
struct LayoutMemory {
    double width = 0;
    double height = 0;
};

// A font size scaled by the height ratio, rounded to whole points (halves
// to the even neighbour) and held within 9 to 11 points.
double ScaledFontSize(double points, double oldHeight, double newHeight);

// Scales the place, size and font of every control from its current values
// by the ratio of the new inner size (twips) to the remembered one. The
// first call only remembers the size. Menu entries have no place or font
// and are passed over.
void ResizeAllControls(const WindowControls& controls, LayoutMemory& memory, QSizeF innerTwips);

}  // namespace quillon
