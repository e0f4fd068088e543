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

// The picture the About box shows in place of its description: the
// program's sprout over a sheet, and below it a file taking its new name.
QPixmap DrawAboutPicture(QSize size);

// The decorative strip along the main window's left edge.
QPixmap DrawSideStrip(QSize size);

}  // namespace quillon
