#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "lang/language_choice.h"
#include "ui/about_box.h"

namespace quillon {

class MainWindow;
class UserHost;

// The patterns the pattern box offers, in order; the first is shown.
const QStringList& StartPatterns();

// The exit question: message 9, an empty line, and the maker's name and
// web address.
QString CloseQuestionText();

// Opens the maker's home page at the first exit after installation only:
// while "first" in the settings is empty or "1"; then stores "0".
void CheckFirstRun(UserHost& host);

// The main window's life: the start-up sequence, the wiring of its menus
// and buttons to what they start, and the exit question for every kind of
// close (close box, Exit, the desktop session ending).
class MainForm : public QObject {
    Q_OBJECT
  public:
    MainForm();
    ~MainForm() override;

    MainWindow& Window() { return *window_; }
    // The About box while it is open, null otherwise.
    AboutBox* About() const { return about_; }

    // The load sequence: lists, current-path label, languages, the last used
    // folder, showing the window, the patterns and the operation list; then
    // one message naming the settings or language files that cannot be read.
    void Load();

    // The exit question; on yes the window is hidden, the first-run check
    // runs and the program is asked to end. False keeps the program running.
    bool QueryClose();

    // What ending the program does (tests replace it).
    void SetEndProgram(std::function<void()> end) { endProgram_ = std::move(end); }

  public Q_SLOTS:
    // The runs and dialogs other parts of the program provide. Each button
    // and menu entry has its own slot, so each can be filled on its own.
    void OnCmdRenamerClick();
    void OnCmdFormatNameClick();
    void OnCombo5Click();
    void OnMnuManualClick();
    void OnMnuAboutClick();
    void OnMnuMailClick();

    void OnMnuQingheClick();
    void OnMnuOrvalisClick();
    void OnMnuLantaiClick();
    void OnMnuProductClick(int index);
    void OnMnuShowTipClick(bool ticked);
    void OnMnuLangsClick(int index);

  private:
    void WireMenus();
    void ShowLanguageMenu(const std::vector<LanguageMenuEntry>& entries);
    void FillFormatList(const QStringList& entries);
    void OnSessionEnding();
    void ReturnFocusTo(QWidget* starter);

    std::unique_ptr<MainWindow> window_;
    QPointer<AboutBox> about_;
    std::function<void()> endProgram_;
    bool closing_ = false;
};

}  // namespace quillon
