/*
 * Centres a window's frame on its screen, keeping its size.
 */
#include "ui/window_placement.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

namespace quillon {

void CentreOnItsScreen(QWidget& window) {
    const QScreen* shown = window.screen();
    if (shown == nullptr) return;
    QRect place = window.frameGeometry();
    // The available area leaves out panels and docks.
    place.moveCenter(shown->availableGeometry().center());
    window.move(place.topLeft());
}

}  // namespace quillon
