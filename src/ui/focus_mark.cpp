#include "ui/focus_mark.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace quillon {

FocusMark::FocusMark(QWidget* window) : QWidget(window), window_(window) {
    setObjectName(QStringLiteral("FocusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* /*old*/, QWidget* now) { Follow(now); });
}

void FocusMark::Follow(QWidget* focused) {
    if (target_ != nullptr) target_->removeEventFilter(this);
    target_ = nullptr;
    // Only controls of this window that sit inside another widget; the
    // window itself and other windows' controls get no mark.
    if (focused == nullptr || window_ == nullptr || focused->window() != window_ ||
        focused == window_ || focused->parentWidget() == nullptr) {
        hide();
        return;
    }
    target_ = focused;
    target_->installEventFilter(this);
    if (parentWidget() != focused->parentWidget()) setParent(focused->parentWidget());
    Place();
}

void FocusMark::Place() {
    if (target_ == nullptr || !target_->isVisible()) {
        hide();
        return;
    }
    const int margin = kGap + kWidth;
    setGeometry(target_->geometry().adjusted(-margin, -margin, margin, margin));
    raise();
    show();
    update();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                Place();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusMark::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // The window's text colour: dark on the light window and box colours.
    QPen pen(palette().color(QPalette::WindowText), kWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(
        QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
}

}  // namespace quillon
