#pragma once

#include <QObject>

#include "format/format_run.h"
#include "ui/run_progress_line.h"

class QComboBox;

namespace quillon {

class MainWindow;

// Connects the operation list Combo5 and the button CmdFormatName of the
// main window to the format-name run: the run itself wrapped in disabling
// and enabling the window, the "*.htm" pattern of the page-title operation,
// an operation list that ignores typing, and a drop-down wide enough for
// its longest entry.
class FormatRunWindow final : public QObject {
    Q_OBJECT
  public:
    explicit FormatRunWindow(MainWindow& window);

    // The window's one instance, made on first use.
    static FormatRunWindow& Of(MainWindow& window);

    // The click of CmdFormatName.
    FormatRunResult CmdFormatNameClick();
    // An entry of Combo5 was chosen.
    void Combo5Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    MainWindow& window_;
    RunProgressLine progress_;
    ProgressFlushingUser user_;
};

// Widens the opened part of a drop-down list to its widest entry plus 20
// pixels; never narrower than it already is (the box itself at least), never
// wider than the screen less 20 pixels.
void SetComboDropWidth(QComboBox* list);

}  // namespace quillon
