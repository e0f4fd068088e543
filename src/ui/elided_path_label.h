#pragma once

#include <QLabel>

namespace quillon {

// A label for a path: one line, a path too long for it shown with its
// middle left out ("/home/…/photos"), the whole path still its text. Only
// the drawing shortens it, so whoever reads the label reads the full path.
class ElidedPathLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

    // What the label shows: the text, elided in the middle to its width.
    QString ShownText() const;

    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillon
