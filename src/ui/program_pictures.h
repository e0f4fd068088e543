#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

namespace quillon {

// The program's icon, drawn at run time: a green sprout over a file tab.
QIcon ProgramIcon();

// Paints that icon onto a square of `side` units from the painter's origin.
// tools/make_icons paints it into the icon files of the desktop menus.
void PaintProgramIcon(QPainter& painter, qreal side);

// The decorative strip along the main window's left edge.
QPixmap DrawSideStrip(QSize size);

}  // namespace quillon
