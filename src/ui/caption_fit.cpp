#include "ui/caption_fit.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace quillon {
namespace {

// The width the caption needs; 0 for controls that lay their caption out
// themselves (command buttons centre it, frames draw it on their border).
int NeededWidth(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->wordWrap() || !label->pixmap().isNull()) return 0;
        int widest = 0;
        const QFontMetrics metrics = label->fontMetrics();
        for (const QString& line : label->text().split(QLatin1Char('\n'))) {
            widest = std::max(widest, metrics.horizontalAdvance(line));
        }
        return widest + 2 * label->margin() + std::max(label->indent(), 0);
    }
    if (qobject_cast<const QPushButton*>(control) != nullptr) return 0;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text().isEmpty() ? 0 : button->sizeHint().width();
    }
    return 0;
}

// Where the control may reach to: its container's inner edge, or the left
// edge of the nearest control to its right on the same row.
int RightLimit(const QWidget* control) {
    const QWidget* parent = control->parentWidget();
    if (parent == nullptr) return control->geometry().right() + 1;
    int limit = parent->width();
    if (qobject_cast<const QGroupBox*>(parent) != nullptr) limit -= 2;  // the frame's border
    const QRect place = control->geometry();
    for (const QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling == control || sibling->isHidden() || sibling->isWindow()) continue;
        const QRect other = sibling->geometry();
        const bool sameRow = other.top() <= place.bottom() && other.bottom() >= place.top();
        if (sameRow && other.left() > place.left()) limit = std::min(limit, other.left());
    }
    return limit;
}

}  // namespace

void WidenToFitCaption(QWidget* control) {
    if (control == nullptr) return;
    const int needed = NeededWidth(control);
    if (needed <= control->width()) return;
    const int width = std::min(needed, RightLimit(control) - control->x());
    if (width > control->width()) control->resize(width, control->height());
}

}  // namespace quillon
