#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "platform/user_host.h"
#include "rename/naming/preview.h"
#include "ui/control_layout.h"
#include "ui/message_boxes.h"
#include "ui/widget_language_window.h"
#include "ui/window_controls.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

namespace quillon {

class DriveList;
class FileList;
class FolderListBox;

// Every control of the main window, by the names the language files and
// the runs use. Control arrays are arrays indexed as the language files name them.
struct MainControls {
    QCheckBox* ChkRenSubdirs2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    FileList* File3 = nullptr;
    FolderListBox* Dir3 = nullptr;
    DriveList* Drive3 = nullptr;
    QComboBox* Combo3 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label7 = nullptr;
    QListWidget* List2 = nullptr;
    QGroupBox* Frame17 = nullptr;
    QComboBox* Combo5 = nullptr;
    QPushButton* CmdFormatName = nullptr;
    QCheckBox* ChkRenSubdirs = nullptr;
    QPushButton* CmdRenamer = nullptr;
    QGroupBox* Frame14 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    QCheckBox* Check4 = nullptr;
    QGroupBox* Frame15 = nullptr;
    QLineEdit* Txtnewprefix = nullptr;
    QLineEdit* TxtIncrement = nullptr;
    std::array<QRadioButton*, 4> Option2{};
    QCheckBox* ChkNoCounter = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label15 = nullptr;
    QGroupBox* Frame16 = nullptr;
    QLineEdit* TxtNewpostfix = nullptr;
    std::array<QRadioButton*, 3> Option3{};
    QLabel* Label12 = nullptr;
    QLineEdit* Text6 = nullptr;
    QPushButton* CmdPreview = nullptr;  // opens the preview list
    QLabel* Image1 = nullptr;
    QLabel* Label16 = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuPreview = nullptr;  // the preview list, F5
    QAction* mnuRestore = nullptr;
    QAction* mnuShowTip = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuSetup = nullptr;
    QAction* mnuQinghe = nullptr;
    QMenu* mnuLanguage = nullptr;
    std::vector<QAction*> mnuLangs;  // entry 0 is "&Default"; languages follow
    QMenu* mnuHelp = nullptr;
    QAction* mnuManual = nullptr;
    QAction* mnuOrvalis = nullptr;
    QAction* mnuLantai = nullptr;
    QMenu* mnuProducts = nullptr;
    std::array<QAction*, 9> mnuProduct{};
    QAction* mnuMail = nullptr;
    QAction* mnuAbout = nullptr;
};

// The main window frmMain: its controls and menus, the coupling of the
// drive, folder and file lists, the proportional re-layout, the live
// preview, and the host the core asks its questions through. What the
// buttons and menus start is wired from outside (see app/main_form.h).
class MainWindow : public QMainWindow, public UserHost {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    MainControls& Controls() { return ui_; }
    const WindowControls& AllControls() const { return controls_; }
    WidgetLanguageWindow& Language() { return language_; }

    // Adds a Language menu entry mnuLangs(n) after the last one.
    QAction* AddLanguageEntry(const QString& caption);

    // The seam for message boxes (tests script the answers).
    void SetMessageBoxes(std::unique_ptr<MessageBoxes> boxes);
    MessageBoxes& Boxes() { return *boxes_; }

    // UserHost: modal message boxes over this window; events run once.
    Answer Ask(const QString& title, const QString& text, Buttons buttons, Icon icon) override;
    void ProcessEvents() override;
    bool StopRequested() const override { return closeAccepted_; }

    // Asked on every close request; false keeps the window open.
    using CloseGuard = std::function<bool()>;
    void SetCloseGuard(CloseGuard guard) { closeGuard_ = std::move(guard); }

    // The text the delete prefix mode shows in the preview.
    using MessageSource = std::function<QString(int number)>;
    void SetMessageSource(MessageSource source) { messages_ = std::move(source); }

    // Window-wide operations the runs wrap around their work.
    void DisableAllControls();
    void EnableAllControls();

    // The resize handling: re-layout, then the list and text box heights.
    void HandleResize();
    const LayoutMemory& Layout() const { return layoutMemory_; }

    // The preview halves (kept with the window, changed only by the
    // option handlers).
    const QString& PreviewPrefix() const { return preview_.previewPrefix; }
    const QString& PreviewSuffix() const { return preview_.previewSuffix; }

    // The input controls in the order Tab walks them (option groups take
    // one Tab stop each, at their chosen option).
    std::vector<QWidget*> TabOrder() const;

    // Inner (client) size in twips: the area below the menu bar.
    QSizeF InnerSizeTwips() const;

  Q_SIGNALS:
    void CmdRenamerClicked();
    void CmdFormatNameClicked();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void BuildMenus();
    void SetUpKeyboard();
    void OpenFirstMenu();  // F10: the menu bar, its first menu open
    void Declare(const QString& name, int index, ControlKind kind, QObject* object, bool onWindow);
    void WireLists();
    void WirePreview();

    // Drive, folder and pattern changes.
    void OnDriveChosen(const QString& root);
    void OnFolderChanged(const QString& path);
    void OnPatternChanged(const QString& pattern);

    // Preview handlers.
    PreviewControls ReadPreviewControls() const;
    void WritePreviewControls(const PreviewControls& state);
    void OnOption1Click(int index);
    void OnOption2Click(int index);
    void OnOption3Click(int index);
    void OnChkNoCounterClick();
    void OnText6Change();

    MainControls ui_;
    WindowControls controls_;
    WidgetLanguageWindow language_;
    QWidget* client_ = nullptr;
    std::unique_ptr<MessageBoxes> boxes_;
    CloseGuard closeGuard_;
    MessageSource messages_;
    LayoutMemory layoutMemory_;
    PreviewControls preview_;
    QSize normalSize_;
    bool centred_ = false;
    bool closeAccepted_ = false;  // the close was confirmed: runs end early
};

}  // namespace quillon
