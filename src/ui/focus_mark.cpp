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
    if (focused == nullptr || window_ == nullptr || focused->window() != window_ ||
        focused == window_) {
        hide();
        return;
    }
    target_ = focused;
    target_->installEventFilter(this);
    Place();
}

void FocusMark::Place() {
    if (target_ == nullptr || !target_->isVisible()) {
        hide();
        return;
    }
    // Drawn on the window itself, above every control: a frame or button
    // row that fits its controls tightly would cut off a mark inside it.
    const int margin = kGap + kWidth;
    // Around the part of the control that shows: a control may reach past
    // the edge of the frame that holds it.
    QRect place(target_->mapTo(window_, QPoint(0, 0)), target_->size());
    for (QWidget* holder = target_->parentWidget(); holder != nullptr && holder != window_;
         holder = holder->parentWidget()) {
        place &= QRect(holder->mapTo(window_, QPoint(0, 0)), holder->size());
    }
    setGeometry(place.adjusted(-margin, -margin, margin, margin));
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
