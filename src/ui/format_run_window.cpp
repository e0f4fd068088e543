/*
 * Drives the format-name run from the main window through one FormatRunWindow per window, a
 * QObject child that Of finds again. CmdFormatNameClick opens a run journal, disables the window,
 * builds the options and callbacks, and runs RunFormatName, recording each renamed file in the
 * journal. It then restores the window and closes the journal. The same object filters events of
 * Combo5 and its popup, so typing cannot pick an entry and focusing the box widens its drop-down.
 */
#include "ui/format_run_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "lang/ini.h"
#include "lang/message_catalogue.h"
#include "rename/engine/run_refusal.h"
#include "textutil/path_functions.h"
#include "ui/drive_list.h"
#include "ui/file_list.h"
#include "ui/folder_list_box.h"
#include "ui/main_window.h"
#include "ui/restore_names_window.h"

namespace quillon {
namespace {

const QString kPageTitlePattern = QStringLiteral("*.htm");

bool IsPageTitle(int index) {
    return index == static_cast<int>(FormatOperation::PageTitle);
}

// A key that would pick an entry by its first letters.
bool IsTypedCharacter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const QString text = static_cast<const QKeyEvent*>(event)->text();
    // Keys such as the arrows carry no text, so they still pass.
    return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace

FormatRunWindow::FormatRunWindow(MainWindow& window)
    : QObject(&window), window_(window), progress_(window), user_(window, progress_) {
    QComboBox* list = window_.Controls().Combo5;
    // The popup view is filtered as well, because it gets the keys while the list is open.
    list->installEventFilter(this);
    list->view()->installEventFilter(this);
}

FormatRunWindow& FormatRunWindow::Of(MainWindow& window) {
    auto* existing = window.findChild<FormatRunWindow*>(QString(), Qt::FindDirectChildrenOnly);
    // The constructor parents the object to the window, so any later call finds it as a direct
    // child.
    return existing != nullptr ? *existing : *new FormatRunWindow(window);
}

FormatRunResult FormatRunWindow::CmdFormatNameClick() {
    MainControls& ui = window_.Controls();
    RestoreNamesWindow& restore = RestoreNamesWindow::Of(window_);
    // With pattern *.txt and subfolders ticked, the options read --pattern "*.txt" --subfolders.
    QString journalOptions = QStringLiteral("--pattern \"%1\"").arg(ui.File3->Pattern());
    if (ui.ChkRenSubdirs->isChecked()) journalOptions += QStringLiteral(" --subfolders");
    std::unique_ptr<RunJournal> journal = restore.OpenRunJournal(
        ui.Dir3->Path(), QStringLiteral("format %1").arg(ui.Combo5->currentIndex()),
        journalOptions);
    // Without a journal the run is refused before any control is disabled, so nothing needs
    // restoring.
    if (!journal) {
        FormatRunResult refused;
        refused.outcome = FormatRunResult::Outcome::Refused;
        return refused;
    }
    window_.DisableAllControls();
    progress_.Start();

    const int index = ui.Combo5->currentIndex();
    const bool refused =
        bool(RunRefusal({RunKind::Format, ui.Dir3->Path(), ui.Drive3->currentText()}));
    // Only a run that RunRefusal lets through sets the page-title pattern and re-reads the file
    // list.
    if (!refused) {
        if (IsPageTitle(index)) ui.File3->SetPattern(kPageTitlePattern);
        ui.File3->Refresh();
    }

    FormatRunOptions options;
    options.operationIndex = index;
    options.folder = AddBackslash(ui.Dir3->Path());
    options.pattern = ui.File3->Pattern();
    options.includeSubfolders = ui.ChkRenSubdirs->isChecked();

    RunProgress shown{1, 1, 0, 0};  // files done so far; the total is not known ahead
    // shown and the callbacks capture locals by reference, so the services must not outlive this
    // call.
    FormatRunServices services;
    services.message = [](int number) { return GetMessage(number); };
    services.folderList = ui.Dir3;
    // Every folder gets the one refusal answer computed above.
    services.isOptical = [refused](const QString&) { return refused; };
    services.rememberFolder = [&ui] {
        const QString path = ui.Label8->text().trimmed();
        if (!path.isEmpty())
            WriteIni(QStringLiteral("default"), QStringLiteral("LastUsedPath"), path, IniFile());
    };
    services.enterFolder = [&ui](const QString& folder) { ui.Dir3->SetPath(folder); };
    user_.RunStarts();
    services.onFile = [this, &shown, &journal](const FormatFileOutcome& file) {
        // Only renamed files are recorded, and a record that fails stops the run; every file still
        // advances the shown count.
        if (file.ok && !RestoreNamesWindow::Record(*journal, file.oldPath, file.finalPath))
            user_.StopRun();
        ++shown.file;
        progress_.Show(shown);
    };

    const FormatRunResult result = RunFormatName(options, services, user_);

    window_.EnableAllControls();
    // Re-reads the file list so it shows the new names.
    ui.File3->Refresh();
    progress_.Finish();
    restore.CloseRunJournal(std::move(journal));
    return result;
}

void FormatRunWindow::Combo5Click() {
    MainControls& ui = window_.Controls();
    if (!IsPageTitle(ui.Combo5->currentIndex())) return;
    ui.File3->SetPattern(kPageTitlePattern);
    ui.File3->Refresh();
    // Setting Combo3's edit text also reaches the main window's pattern handler, which sets the
    // same pattern again.
    ui.Combo3->setEditText(kPageTitlePattern);
}

bool FormatRunWindow::eventFilter(QObject* watched, QEvent* event) {
    QComboBox* list = window_.Controls().Combo5;
    if (watched == list || watched == list->view()) {
        // Returning true swallows the key, so no entry is picked by its letters.
        if (IsTypedCharacter(event)) return true;
        if (watched == list && event->type() == QEvent::FocusIn) SetComboDropWidth(list);
    }
    return QObject::eventFilter(watched, event);
}

void SetComboDropWidth(QComboBox* list) {
    if (list == nullptr || list->count() == 0) return;
    const QFontMetrics metrics(list->view()->font());
    int need = 0;
    for (int i = 0; i < list->count(); ++i)
        need = std::max(need, metrics.horizontalAdvance(list->itemText(i)) + 20);

    // For example, a widest text of 180 pixels gives need 200. A 150-pixel box with no view
    // minimum gives current 150, so the view becomes 200 wide. On a 160-pixel screen need is cut
    // to 140, so the view stays 150.
    const int current = std::max(list->view()->minimumWidth(), list->width());
    if (current > need) return;
    if (const QScreen* screen = list->screen()) {
        need = std::min(need, screen->geometry().width() - 20);
    }
    list->view()->setMinimumWidth(std::max(need, current));
}

}  // namespace quillon
