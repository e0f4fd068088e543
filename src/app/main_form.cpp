/*
 * Drives the program's main window. The constructor builds the window, sends every close of it
 * through QueryClose, connects buttons, menus, the operation list and the desktop session's end to
 * this object's slots, and registers the window's language with LoadedWindows. Load must run after
 * construction: it fills the folder label and lists, the languages and Qt translations, and the
 * pattern and operation lists, shows the window, and finally asks about an unfinished rename run.
 * The closing_ flag is shared by QueryClose and the session handler, so once an exit is accepted
 * no further question is asked. Most slots hand off to run windows reached through Of on the main
 * window, or open an address through OpenDocument.
 */
#include "app/main_form.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSessionManager>
#include <QTimer>

#include "lang/ini.h"
#include "lang/language_state.h"
#include "lang/maker_addresses.h"
#include "lang/message_catalogue.h"
#include "lang/message_numbers.h"
#include "lang/unreadable_profiles.h"
#include "platform/data_folder.h"
#include "platform/program_info.h"
#include "textutil/path_functions.h"
#include "ui/about_box.h"
#include "ui/file_list.h"
#include "ui/folder_list_box.h"
#include "ui/format_run_window.h"
#include "ui/help_text.h"
#include "ui/mail_report.h"
#include "ui/main_window.h"
#include "ui/open_document.h"
#include "ui/preview_list_window.h"
#include "ui/qt_translations.h"
#include "ui/rename_run_window.h"
#include "ui/restore_names_window.h"

namespace quillon {

namespace {

// Section of the settings file that holds the first-run flag and the last used folder.
const QString kSettingsSection = QStringLiteral("default");

// Turns a Latin-1 address constant into a QString; the length is passed explicitly, so the view
// needs no terminating NUL.
QString Address(std::string_view address) {
    return QString::fromLatin1(address.data(), static_cast<qsizetype>(address.size()));
}

}  // namespace

// Built once on the first call and shared by reference; Load fills the pattern box from it and
// shows its first item, "*.txt".
const QStringList& StartPatterns() {
    static const QStringList patterns = {
        QStringLiteral("*.txt"),         QStringLiteral("*.htm;*.html"),
        QStringLiteral("*.asp;*.shtml"), QStringLiteral("*.zip"),
        QStringLiteral("*.rar"),         QStringLiteral("*.gb"),
        QStringLiteral("*.jpg;*.jpeg;"), QStringLiteral("*.gif"),
        QStringLiteral("*.chm"),         QStringLiteral("*.hlp"),
        QStringLiteral("*.mp3"),         QStringLiteral("*.*"),
    };
    return patterns;
}

// Message kQuitQuestion, a blank line written as CR LF twice, then the maker's Latin name and the
// home page address joined by "||".
QString CloseQuestionText() {
    return GetMessage(msg::kQuitQuestion) + QStringLiteral("\r\n\r\n") + Address(kMakerLatinName) +
           QStringLiteral("||") + Address(kHomePageAddress);
}

// The flag is trimmed, so " 1 " counts as "1". Any other value, such as "0", returns at once;
// after the page is opened the stored "0" makes every later exit return here.
void CheckFirstRun(UserHost& host) {
    const QString first =
        ReadIni(kSettingsSection, QStringLiteral("first"), IniFile(), QString()).trimmed();
    if (!first.isEmpty() && first != QLatin1String("1")) return;
    OpenDocument(Address(kHomePageAddress), host);
    WriteIni(kSettingsSection, QStringLiteral("first"), QStringLiteral("0"), IniFile());
}

// The default end of the program queues a quit; tests replace it through SetEndProgram.
MainForm::MainForm()
    : window_(std::make_unique<MainWindow>()), endProgram_([] {
          // Queued, so the close that asked for it finishes first.
          QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
      }) {
    MainWindow& w = *window_;
    // Every close of the window goes through QueryClose, which may refuse it.
    w.SetCloseGuard([this] { return QueryClose(); });
    w.SetMessageSource([](int number) { return GetMessage(number); });
    connect(&w, &MainWindow::CmdRenamerClicked, this, &MainForm::OnCmdRenamerClick);
    connect(&w, &MainWindow::CmdFormatNameClicked, this, &MainForm::OnCmdFormatNameClick);
    connect(w.Controls().Combo5, &QComboBox::activated, this, &MainForm::OnCombo5Click);
    FormatRunWindow::Of(w);     // the operation list's own key and focus handling
    RestoreNamesWindow::Of(w);  // the backup box and the restore entry
    // The menu entry and the button open the same preview list.
    auto openPreview = [&w] { PreviewListWindow::Of(w).Open(); };
    connect(w.Controls().mnuPreview, &QAction::triggered, this, openPreview);
    connect(w.Controls().CmdPreview, &QPushButton::clicked, this, openPreview);
    WireMenus();

    // Registered so other windows can find the main window's language; the destructor undoes this.
    LoadedWindows().SetMainWindow(&w.Language());
#ifndef QT_NO_SESSIONMANAGER
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // At session end a refused exit question cancels the shutdown; after an accepted exit, or
        // when no interaction is allowed, the handler does not ask.
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            if (closing_ || !manager.allowsInteraction()) return;
            if (!QueryClose()) manager.cancel();
            manager.release();
        });
    }
#endif
}

// Deleting through the QPointer is harmless when the About box already deleted itself on close,
// because the pointer is then null. The registration is cleared only while it still names this
// window's language, so a registration made by another window stays.
MainForm::~MainForm() {
    delete about_.data();
    if (LoadedWindows().MainWindow() == &window_->Language()) {
        LoadedWindows().SetMainWindow(nullptr);
    }
}

void MainForm::WireMenus() {
    MainControls& ui = window_->Controls();
    connect(ui.mnuShowTip, &QAction::triggered, this, &MainForm::OnMnuShowTipClick);
    connect(ui.mnuQinghe, &QAction::triggered, this, &MainForm::OnMnuQingheClick);
    connect(ui.mnuOrvalis, &QAction::triggered, this, &MainForm::OnMnuOrvalisClick);
    connect(ui.mnuLantai, &QAction::triggered, this, &MainForm::OnMnuLantaiClick);
    connect(ui.mnuManual, &QAction::triggered, this, &MainForm::OnMnuManualClick);
    connect(ui.mnuMail, &QAction::triggered, this, &MainForm::OnMnuMailClick);
    connect(ui.mnuAbout, &QAction::triggered, this, &MainForm::OnMnuAboutClick);
    // Each product entry captures its own index, which OnMnuProductClick checks against
    // kProductPages.
    for (int i = 0; i < static_cast<int>(ui.mnuProduct.size()); ++i) {
        connect(ui.mnuProduct[i], &QAction::triggered, this, [this, i] { OnMnuProductClick(i); });
    }
    // Only the first language entry exists at this point; ShowLanguageMenu adds and connects the
    // others.
    connect(ui.mnuLangs.front(), &QAction::triggered, this, [this] { OnMnuLangsClick(0); });
}

void MainForm::Load() {
    MainWindow& w = *window_;
    MainControls& ui = w.Controls();
    // Marks the main window as loading until it has been shown below.
    LoadedWindows().SetMainWindowLoading(true);

    // Aligns the file list with the folder list: same top and height, with its own left edge and
    // width.
    ui.File3->setGeometry(ui.File3->x(), ui.Dir3->y(), ui.File3->width(), ui.Dir3->height());
    // The label first shows the start folder; it is corrected below once the folder list has its
    // path.
    ui.Label8->setText(StartFolder());

    // The language entries come from InitLanguageAndSettings, and the Qt translations then follow
    // the language it chose.
    ShowLanguageMenu(InitLanguageAndSettings());
    UseQtTranslations(Language().curLanguage);

    // The start folder is the default when no value is stored; a stored folder that is empty or no
    // longer exists also falls back to it.
    const QString lastUsed =
        ReadIni(kSettingsSection, QStringLiteral("LastUsedPath"), IniFile(), StartFolder());
    // Without a last folder the lists start where the label says they are,
    // not in whatever folder the program was started from.
    ui.Dir3->SetPath(!lastUsed.isEmpty() && FolderExists(lastUsed) ? lastUsed : StartFolder());
    // A folder list that already stood there told nobody: the label names the
    // folder the lists show.
    if (ui.Label8->text() != ui.Dir3->Path()) {
        ui.Label8->setText(ui.Dir3->Path());
        ui.Label8->setToolTip(ui.Dir3->Path());
    }
    // The folder list may already have stood in that folder, and then told
    // nobody: the label names the folder the lists show.
    if (ui.Label8->text() != ui.Dir3->Path()) {
        ui.Label8->setText(ui.Dir3->Path());
        ui.Label8->setToolTip(ui.Dir3->Path());
    }

    w.show();
    LoadedWindows().SetMainWindowLoading(false);
    // The folder is the first thing to choose.
    ui.Dir3->setFocus(Qt::OtherFocusReason);

    ui.Combo3->clear();
    ui.Combo3->addItems(StartPatterns());
    // The edit text shows the first pattern, "*.txt".
    ui.Combo3->setEditText(StartPatterns().front());

    // The operation list is filled from FormatListEntries, with its first entry selected.
    FillFormatList(FormatListEntries());

    // Settings that cannot be read are neither used nor stored; the user
    // learns it once, instead of finding choices forgotten later.
    const QStringList unreadable = UnreadableProfileFiles();
    if (!unreadable.isEmpty()) {
        w.Tell(ApplicationTitle(), UnreadableProfilesNotice(unreadable), Icon::Exclamation);
    }

    // Asked once the window shows: a run that did not end.
    RestoreNamesWindow::Of(w).Load();
}

// Once an exit has been accepted, closing_ lets every later close pass without a question.
// Otherwise No keeps the program running; any other answer hides the window, runs the first-run
// check (which may open the home page) and calls endProgram_ when one is set, in that order.
bool MainForm::QueryClose() {
    if (closing_) return true;
    const Answer answer =
        window_->Ask(ApplicationTitle(), CloseQuestionText(), Buttons::YesNo, Icon::Question);
    if (answer == Answer::No) return false;
    closing_ = true;
    window_->hide();
    CheckFirstRun(*window_);
    if (endProgram_) endProgram_();
    return true;
}

// Entry 0 reuses the menu's existing first action, already connected in WireMenus; every other
// entry gets a new action connected with its own index. Each action then takes its entry's tag,
// tick and visibility.
void MainForm::ShowLanguageMenu(const std::vector<LanguageMenuEntry>& entries) {
    MainWindow& w = *window_;
    for (const LanguageMenuEntry& entry : entries) {
        QAction* action = nullptr;
        if (entry.index == 0) {
            action = w.Controls().mnuLangs.front();
        } else {
            action = w.AddLanguageEntry(entry.caption);
            const int index = entry.index;
            connect(action, &QAction::triggered, this, [this, index] { OnMnuLangsClick(index); });
        }
        SetTag(action, entry.tag);
        action->setChecked(entry.checked);
        action->setVisible(entry.visible);
    }
}

void MainForm::FillFormatList(const QStringList& entries) {
    QComboBox* list = window_->Controls().Combo5;
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(0);
}

// Every language entry is unticked, then pick.checkedEntry is ticked only when it names an
// existing entry; a negative or too large value leaves none ticked. The Qt translations are then
// reloaded and the operation list is refilled from the pick.
void MainForm::OnMnuLangsClick(int index) {
    const LanguagePick pick = ClickLanguageEntry(index);
    std::vector<QAction*>& entries = window_->Controls().mnuLangs;
    for (QAction* entry : entries) entry->setChecked(false);
    if (pick.checkedEntry >= 0 && pick.checkedEntry < static_cast<int>(entries.size())) {
        entries[pick.checkedEntry]->setChecked(true);
    }
    UseQtTranslations(Language().curLanguage);
    FillFormatList(pick.formatList);
}

// Passes the tick state and the window's language to ClickShowToolTips.
void MainForm::OnMnuShowTipClick(bool ticked) {
    ClickShowToolTips(ticked, window_->Language());
}

void MainForm::OnMnuQingheClick() {
    OpenDocument(Address(kHomePageAddress), *window_);
}

void MainForm::OnMnuOrvalisClick() {
    OpenDocument(Address(kHomePageAddressBare), *window_);
}

void MainForm::OnMnuLantaiClick() {
    OpenDocument(Address(kEbookSiteAddress), *window_);
}

// Indexes outside kProductPages are ignored; otherwise the page is appended to the home page
// address, so index 0 opens GetHomePageAddress() followed by kProductPages[0].
void MainForm::OnMnuProductClick(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kProductPages))) return;
    OpenDocument(GetHomePageAddress() + Address(kProductPages[index]), *window_);
}

// The run comes first; the focus then returns to the button that started it.
void MainForm::OnCmdRenamerClick() {
    RenameRunWindow::Of(*window_).CmdRenamerClick();
    ReturnFocusTo(window_->Controls().CmdRenamer);
}

void MainForm::OnCmdFormatNameClick() {
    FormatRunWindow::Of(*window_).CmdFormatNameClick();
    ReturnFocusTo(window_->Controls().CmdFormatName);
}

void MainForm::ReturnFocusTo(QWidget* starter) {
    // A run disables every control and a question takes the focus away; the
    // keyboard user carries on from the button they pressed.
    if (!window_->isVisible() || !starter->isEnabled()) return;
    // Where no window manager hands the activation back after a box closed.
    window_->activateWindow();
    starter->setFocus(Qt::OtherFocusReason);
}

void MainForm::OnCombo5Click() {
    FormatRunWindow::Of(*window_).Combo5Click();
}

// The help text is shown in a box that has only an OK button.
void MainForm::OnMnuManualClick() {
    window_->Ask(HelpTitle(), HelpText(), Buttons::Ok, Icon::Information);
}

// Only one About box exists at a time: while about_ is set, the click does nothing. The box
// deletes itself on close, which clears about_, and its finished signal shows the hidden main
// window again.
void MainForm::OnMnuAboutClick() {
    if (about_) return;
    window_->hide();
    auto* about = new AboutBox(*window_);
    about->setAttribute(Qt::WA_DeleteOnClose);
    // OK is the only way back; the main window returns with it.
    connect(about, &QDialog::finished, window_.get(), &QWidget::show);
    about_ = about;
    about->Load();
}

// The mail link is built from the gathered facts and opened like any other address.
void MainForm::OnMnuMailClick() {
    OpenDocument(MailAddressText(GatherMailFacts()), *window_);
}

}  // namespace quillon
