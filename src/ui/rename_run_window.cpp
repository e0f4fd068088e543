/*
 * Adapts the main window to the rename engine: RenameRunWindow implements RenameRunHost by reading
 * and writing the window's controls. It owns the file mover, the run, the folder browser, the
 * progress line and a user wrapper that flushes progress before each question. A click opens a
 * journal through RestoreNamesWindow, runs the engine while progress is shown, closes the journal,
 * and may then offer to open the output folder. ReadRenameOptions turns the radio groups, text
 * boxes and check boxes into one RenameOptions value.
 */
#include "ui/rename_run_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "lang/ini.h"
#include "lang/message_catalogue.h"
#include "lang/message_numbers.h"
#include "platform/data_folder.h"
#include "platform/program_info.h"
#include "rename/engine/output_folder_report.h"
#include "ui/drive_list.h"
#include "ui/file_list.h"
#include "ui/folder_list_box.h"
#include "ui/main_window.h"
#include "ui/open_document.h"
#include "ui/restore_names_window.h"
#include "ui/window_controls.h"

namespace quillon {
namespace {

// Returns the index of the first checked button in the group, skipping null entries, or the
// fallback when none is checked. Callers cast this index straight to an option enum, so the button
// order must match the enum order.
template <std::size_t N>
int CheckedIndex(const std::array<QRadioButton*, N>& group, int fallback) {
    for (std::size_t i = 0; i < N; ++i) {
        if (group[i] != nullptr && group[i]->isChecked()) return static_cast<int>(i);
    }
    return fallback;
}

// Plain function wrapper around GetMessage, so it can be handed to RenameRun and
// AskToOpenOutputFolder as their message lookup.
QString CatalogueMessage(int number) {
    return GetMessage(number);
}

}  // namespace

RenameOptions ReadRenameOptions(MainWindow& window) {
    const MainControls& ui = window.Controls();
    RenameOptions options;
    // With nothing ticked, what to change and the prefix mode default to their second entry, and
    // the suffix mode to its third.
    options.what = static_cast<WhatToChange>(CheckedIndex(ui.Option1, 1));
    options.prefixMode = static_cast<PrefixMode>(CheckedIndex(ui.Option2, 1));
    options.suffixMode = static_cast<SuffixMode>(CheckedIndex(ui.Option3, 2));
    options.newPrefix = ui.Txtnewprefix->text();
    options.newSuffix = ui.TxtNewpostfix->text();
    options.incrementText = ui.TxtIncrement->text();
    options.noCounter = ui.ChkNoCounter->isChecked();
    options.subfolders = ui.ChkRenSubdirs2->isChecked();
    return options;
}

// Initialisation follows the header's member order: mover_ comes before run_, which keeps a
// reference to it, and progress_ comes before user_, which refers to progress_. The window is the
// QObject parent, so Qt deletes this object along with it.
RenameRunWindow::RenameRunWindow(MainWindow& window)
    : QObject(&window),
      window_(window),
      run_(*this, CatalogueMessage, mover_),
      progress_(window),
      user_(window, progress_) {
    bffc_.ParentForm = &window_;
}

RenameRunWindow::~RenameRunWindow() = default;

// The constructor always parents to the window, so a direct-child search finds the instance made
// earlier; the first call creates it, and the window owns it.
RenameRunWindow& RenameRunWindow::Of(MainWindow& window) {
    auto* existing = window.findChild<RenameRunWindow*>(QString(), Qt::FindDirectChildrenOnly);
    return existing != nullptr ? *existing : *new RenameRunWindow(window);
}

RunReport RenameRunWindow::CmdRenamerClick() {
    // Every file the run moves is in the journal before the next one moves.
    RestoreNamesWindow& restore = RestoreNamesWindow::Of(window_);
    // The journal header records the folder, the operation name and a text of the current options
    // and file pattern. When OpenRunJournal fails, it has already told the user why, so the run is
    // refused without a further message.
    std::unique_ptr<RunJournal> journal =
        restore.OpenRunJournal(FolderPath(), QStringLiteral("rename"),
                               RenameOptionsText(Options(), window_.Controls().File3->Pattern()));
    if (!journal) {
        RunReport refused;
        refused.end = RunEnd::Refused;
        return refused;
    }
    // Clears a stop left over from an earlier run before the new journal is attached.
    user_.RunStarts();
    run_.SetJournal(journal.get());

    mover_.ForgetNames();
    progress_.Start();
    const RunReport report = run_.Run();
    progress_.Finish();

    // The journal is detached before CloseRunJournal takes and destroys it, so run_ keeps no
    // pointer to a deleted journal.
    run_.SetJournal(nullptr);
    restore.CloseRunJournal(std::move(journal));
    // A window closed during the run has nobody left to tell.
    if (!window_.StopRequested()) {
        const QString outputFolder = AskToOpenOutputFolder(report, user_, CatalogueMessage);
        // An empty answer means there is no output folder to open.
        if (!outputFolder.isEmpty()) OpenDocument(outputFolder, user_);
    }
    return report;
}

QString RenameRunWindow::BrowseCreateFold(const QString& InitDir, QString& strTip,
                                          bool isCreatShow) {
    // The single browser is shared by every call, so each field is set again here, and the recurse
    // option is always hidden. strTip is a reference, so when it is empty the default title is
    // written back into the caller's variable.
    bffc_.ParentForm = &window_;
    bffc_.InitDir = InitDir.isEmpty() ? StartFolder() : InitDir;
    bffc_.ShowCreate = isCreatShow;
    bffc_.ShowRecurse = false;
    if (strTip.isEmpty()) strTip = GetMessage(msg::kChooseFolderTitle);
    bffc_.Title = strTip;
    return bffc_.SaveBrowse();
}

void RenameRunWindow::DisableAllControls() {
    window_.DisableAllControls();
}

void RenameRunWindow::EnableAllControls() {
    window_.EnableAllControls();
}

void RenameRunWindow::SetPrefixFrameEnabled(bool enabled) {
    SetOwnEnabled(window_.Controls().Frame15, enabled);
}

void RenameRunWindow::SetSuffixFrameEnabled(bool enabled) {
    SetOwnEnabled(window_.Controls().Frame16, enabled);
}

QString RenameRunWindow::DriveText() const {
    return window_.Controls().Drive3->currentText();
}

QString RenameRunWindow::FolderPath() const {
    return window_.Controls().Dir3->Path();
}

void RenameRunWindow::SetFolderPath(const QString& folder) {
    window_.Controls().Dir3->SetPath(folder);
}

QString RenameRunWindow::CurrentPathLabel() const {
    return window_.Controls().Label8->text();
}

QStringList RenameRunWindow::FileNames() const {
    return window_.Controls().File3->Filter().Entries();
}

QString RenameRunWindow::Pattern() const {
    return window_.Controls().File3->Pattern();
}

void RenameRunWindow::RefreshFileList() {
    window_.Controls().File3->Refresh();
}

FolderHandle RenameRunWindow::FileListFolder() const {
    return window_.Controls().File3->Filter().Handle();
}

FolderList& RenameRunWindow::WalkFolders() {
    return *window_.Controls().Dir3;
}

RenameOptions RenameRunWindow::Options() const {
    return ReadRenameOptions(window_);
}

UserHost& RenameRunWindow::User() {
    return user_;
}

void RenameRunWindow::WriteSetting(const QString& section, const QString& key,
                                   const QString& value) {
    // Settings are written to the program's INI file.
    WriteIni(section, key, value, IniFile());
}

void RenameRunWindow::ShowProgress(const RunProgress& progress) {
    progress_.Show(progress);
}

}  // namespace quillon
