#pragma once

#include <QElapsedTimer>
#include <QString>
#include <optional>

#include "platform/user_host.h"
#include "rename/engine/rename_run.h"

class QLabel;

namespace quillon {

class MainWindow;

// A line of text that shows how far a run has got, between the subfolder
// box and the rename button of the main window. It is not one of the
// window's declared controls, so disabling, enabling and re-layout pass it
// by; it is visible only while a run is under way.
class RunProgressLine {
  public:
    explicit RunProgressLine(MainWindow& window);

    void Start();  // placed for the window's current layout, still hidden
    // Redrawn at most every 100 ms, and always for a folder's last file,
    // so a run of many small files is not slowed down by its own display.
    void Show(const RunProgress& progress);
    // Draws what was held back, before the run stops for a question.
    void Flush();
    void Finish();  // hidden again

    QLabel* Label() const { return label_; }

  private:
    MainWindow& window_;
    QLabel* label_;
    QElapsedTimer sinceShown_;
    std::optional<RunProgress> pending_;  // shown at the next redraw
};

// The window's questions and event rounds for a run, with the progress line
// brought up to date before each question.
class ProgressFlushingUser final : public UserHost {
  public:
    ProgressFlushingUser(UserHost& window, RunProgressLine& progress)
        : window_(window), progress_(progress) {}

    Answer Ask(const QString& title, const QString& text, Buttons buttons, Icon icon) override {
        progress_.Flush();
        return window_.Ask(title, text, buttons, icon);
    }
    void ProcessEvents() override { window_.ProcessEvents(); }
    bool StopRequested() const override { return runStopped_ || window_.StopRequested(); }

    // Ends the run after the file in hand, as closing the window does, for a
    // reason of the run's own (its restore journal can no longer record).
    void StopRun() { runStopped_ = true; }
    void RunStarts() { runStopped_ = false; }

  private:
    UserHost& window_;
    RunProgressLine& progress_;
    bool runStopped_ = false;
};

// "done / total" with grouped digits ("1,234 / 100,000"); just the number
// done when the total is not known; the folder's place first when the run
// covers more than one folder.
QString ProgressText(const RunProgress& progress);

}  // namespace quillon
