#include "ui/elided_path_label.h"

#include <QPainter>
#include <QStyle>

namespace quillon {

QString ElidedPathLabel::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

QSize ElidedPathLabel::minimumSizeHint() const {
    // However long the path, the label asks for no more than one letter.
    return QSize(fontMetrics().averageCharWidth(), fontMetrics().height());
}

void ElidedPathLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(),
                          static_cast<int>(alignment()) | Qt::TextSingleLine, palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

}  // namespace quillon
