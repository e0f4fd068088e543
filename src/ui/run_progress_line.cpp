/*
 * Shows how far a run has got in a label made as a child of the rename button's parent. Start
 * places it for the current layout. Show keeps only the newest progress and redraws at most every
 * 100 ms, Flush draws whatever was held back, and Finish hides the label.
 */
#include "ui/run_progress_line.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <algorithm>

#include "ui/main_window.h"

namespace quillon {

RunProgressLine::RunProgressLine(MainWindow& window)
    : window_(window), label_(new QLabel(window.Controls().CmdRenamer->parentWidget())) {
    label_->setObjectName(QStringLiteral("RunProgress"));
    label_->setAlignment(Qt::AlignCenter);
    label_->hide();
}

void RunProgressLine::Start() {
    // Placed anew for each run, since the layout scales with the window.
    const MainControls& ui = window_.Controls();
    const QRect box = ui.ChkRenSubdirs2->geometry();
    const QRect button = ui.CmdRenamer->geometry();
    // Example: box at left 20 with bottom 200, button at left 300 with bottom 230, gives a label
    // at (20, 202) that is 276 wide and 28 high. The minimums of 40 and 12 keep it visible in a
    // cramped layout.
    const int top = box.bottom() + 2;
    label_->setGeometry(box.left(), top, std::max(button.left() - box.left() - 4, 40),
                        std::max(button.bottom() - top, 12));
    label_->clear();
    label_->raise();
    // Invalidating the timer makes the first Show of each run draw at once.
    sinceShown_.invalidate();
    pending_.reset();
}

void RunProgressLine::Show(const RunProgress& progress) {
    constexpr qint64 kRedrawMs = 100;
    pending_ = progress;
    // A known total that has been reached is drawn even within the 100 ms.
    const bool last = progress.fileCount > 0 && progress.file == progress.fileCount;
    if (sinceShown_.isValid() && sinceShown_.elapsed() < kRedrawMs && !last) return;
    Flush();
}

void RunProgressLine::Flush() {
    if (!pending_) return;
    sinceShown_.start();
    label_->setText(ProgressText(*pending_));
    label_->show();
    pending_.reset();
}

void RunProgressLine::Finish() {
    label_->hide();
}

QString ProgressText(const RunProgress& progress) {
    // The locale is fixed to English, so digits are grouped with commas whatever the system locale
    // is. Example: folder 2 of 3 and file 1234 of 100000 give "[2/3]  1,234 / 100,000".
    const QLocale locale(QLocale::English);
    QString text = locale.toString(progress.file);
    if (progress.fileCount > 0) text += QStringLiteral(" / ") + locale.toString(progress.fileCount);
    if (progress.folderCount > 1) {
        text = QStringLiteral("[") + locale.toString(progress.folder) + QStringLiteral("/") +
               locale.toString(progress.folderCount) + QStringLiteral("]  ") + text;
    }
    return text;
}

}  // namespace quillon
