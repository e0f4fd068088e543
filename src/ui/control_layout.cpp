/*
 * Rescales a window's controls in proportion to the change of its inner size since the last call;
 * LayoutMemory carries that size from one call to the next.
 */
#include "ui/control_layout.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace quillon {

namespace {

constexpr double kSmallestFont = 9;
constexpr double kLargestFont = 11;

int Scale(int value, double from, double to) {
    // Divides before multiplying, in double, then rounds halves away from zero: 100 twips at 1000
    // to 1500 gives 150.
    return static_cast<int>(std::lround(value / from * to));
}

}  // namespace

double ScaledFontSize(double points, double oldHeight, double newHeight) {
    // Example: 10 points with the height going from 4000 to 5000 gives 12.5, which rounds to 12
    // and is then clamped to 11.
    const double scaled = std::nearbyint(points / oldHeight * newHeight);  // ties to even
    return std::clamp(scaled, kSmallestFont, kLargestFont);
}

void ResizeAllControls(const WindowControls& controls, LayoutMemory& memory, QSizeF innerTwips) {
    const double width = innerTwips.width();
    const double height = innerTwips.height();
    // A zero remembered size would divide by zero, so the first call only records the size and
    // moves nothing.
    if (memory.width == 0 || memory.height == 0) {
        memory.width = width;
        memory.height = height;
        return;
    }
    for (const WindowControl& control : controls) {
        QWidget* widget = control.Widget();
        if (widget == nullptr) continue;
        const QRect place = widget->geometry();
        const int left = Scale(place.x(), memory.width, width);
        const int top = Scale(place.y(), memory.height, height);
        const int newWidth = Scale(place.width(), memory.width, width);
        const int newHeight = Scale(place.height(), memory.height, height);
        widget->setGeometry(left, top, newWidth, newHeight);

        QFont font = widget->font();
        // A font set in pixels reports a point size of -1 and keeps its size.
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(ScaledFontSize(font.pointSizeF(), memory.height, height));
            widget->setFont(font);
        }
    }
    memory.width = width;
    memory.height = height;
}

}  // namespace quillon
