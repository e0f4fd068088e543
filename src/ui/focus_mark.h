#pragma once

#include <QPointer>
#include <QWidget>

namespace quillon {

// A dark frame drawn around whichever control of one window has the focus,
// whatever kind of control it is and whatever the platform style draws:
// the styles' own marks are a pale tint on some controls and appear only
// after a key press on others.
class FocusMark : public QWidget {
    Q_OBJECT
  public:
    // Follows the focus among the controls of `window`; owned by it.
    explicit FocusMark(QWidget* window);

    QWidget* Target() const { return target_; }

    // The gap between the control and the mark, and the mark's width.
    static constexpr int kGap = 1;
    static constexpr int kWidth = 2;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Follow(QWidget* focused);
    void Place();

    QPointer<QWidget> window_;
    QPointer<QWidget> target_;
};

}  // namespace quillon
