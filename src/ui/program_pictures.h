#pragma once

#include <QIcon>
#include <QPixmap>

namespace quillon {

// The program's icon, drawn at run time: a green sprout over a file tab.
QIcon ProgramIcon();

// The decorative strip along the main window's left edge.
QPixmap DrawSideStrip(QSize size);

}  // namespace quillon
