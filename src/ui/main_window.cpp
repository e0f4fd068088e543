/*
 * Builds the main window. The constructor lays out controls and menus, wires the drive, folder and
 * file lists to each other, and opens the folder list at the process's current folder. The window
 * keeps its design size outside the maximised and minimised states, lays out its controls again
 * whenever the client area resizes, and centres itself on first show. A close guard can refuse a
 * close, and message-box questions go through a replaceable MessageBoxes.
 */
#include "ui/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "platform/event_pump.h"
#include "ui/accessible_combo_box.h"
#include "ui/control_enabling.h"
#include "ui/drive_list.h"
#include "ui/file_list.h"
#include "ui/folder_list_box.h"
#include "ui/program_pictures.h"
#include "ui/twips.h"
#include "ui/window_placement.h"

namespace quillon {

namespace {

// The laid-out inner size: the window's outer size less its border.
constexpr int kInnerWidthTwips = 9300;
constexpr int kInnerHeightTwips = 5340;

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      language_(this, QStringLiteral("frmMain")),
      boxes_(MakeDialogMessageBoxes()) {
    setObjectName(QStringLiteral("frmMain"));
    UseNamedComboBoxes();  // before any box is asked for its interface
    setWindowTitle(QString::fromUtf8("青禾批量改名器    作者： ") +
                   QString::fromUtf8("Quillon 开发组"));
    setWindowIcon(ProgramIcon());
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    setFont(font);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);
    BuildControls();
    BuildMenus();
    SetUpKeyboard();
    WireLists();
    WirePreview();
    // Like any folder list, it opens at the process's current folder.
    ui_.Dir3->SetPath(QDir::currentPath());

    connect(ui_.CmdRenamer, &QPushButton::clicked, this, &MainWindow::CmdRenamerClicked);
    connect(ui_.CmdFormatName, &QPushButton::clicked, this, &MainWindow::CmdFormatNameClicked);
    connect(ui_.mnuExit, &QAction::triggered, this, &QWidget::close);

    client_->installEventFilter(this);
    ui_.Label8->installEventFilter(this);

    resize(TwipsToPixels(kInnerWidthTwips),
           TwipsToPixels(kInnerHeightTwips) + menuBar()->sizeHint().height());
    // Recorded after the first resize, and resizeEvent snaps back to it.
    normalSize_ = size();

    // Cleared again in the destructor, so the pump does not outlive the window.
    SetEventPump([] { QCoreApplication::processEvents(); });
}

MainWindow::~MainWindow() {
    SetEventPump({});
}

void MainWindow::SetMessageBoxes(std::unique_ptr<MessageBoxes> boxes) {
    // A null argument restores the dialog boxes, so this call never leaves boxes_ empty.
    boxes_ = boxes ? std::move(boxes) : MakeDialogMessageBoxes();
}

Answer MainWindow::Ask(const QString& title, const QString& text, Buttons buttons, Icon icon) {
    // A hidden window is not used as the parent of the box.
    return boxes_->Show(isVisible() ? this : nullptr, title, text, buttons, icon);
}

void MainWindow::ProcessEvents() {
    QCoreApplication::processEvents();
}

void MainWindow::DisableAllControls() {
    ::quillon::DisableAllControls(controls_);
}

void MainWindow::EnableAllControls() {
    ::quillon::EnableAllControls(controls_);
}

QSizeF MainWindow::InnerSizeTwips() const {
    return QSizeF(client_->width() * kTwipsPerPixel, client_->height() * kTwipsPerPixel);
}

void MainWindow::HandleResize() {
    // The client size of a minimised window is not laid out.
    if (isMinimized()) return;
    ResizeAllControls(controls_, layoutMemory_, InnerSizeTwips());

    // The file list reaches down past the frame's lower edge, which cuts it
    // off, so it fills the frame; the folder list matches it.
    const int listHeight = ui_.Frame1->height() - ui_.Drive3->height() - TwipsToPixels(20);
    ui_.File3->resize(ui_.File3->width(), listHeight);
    ui_.Dir3->resize(ui_.Dir3->width(), listHeight);

    // The four text boxes take Label15's height.
    const int textHeight = ui_.Label15->height();
    for (QLineEdit* box : {ui_.Txtnewprefix, ui_.TxtIncrement, ui_.TxtNewpostfix, ui_.Text6}) {
        box->resize(box->width(), textHeight);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A guard that answers false keeps the window open; closeAccepted_ is set only when a close is
    // accepted.
    if (closeGuard_ && !closeGuard_()) {
        event->ignore();
        return;
    }
    closeAccepted_ = true;
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The border cannot be dragged: outside the maximised and minimised
    // states the window keeps its design size.
    if (windowState() != Qt::WindowNoState || !normalSize_.isValid()) return;
    if (size() == normalSize_) return;
    // Deferred to the event loop so the snap-back happens after this resize; the state and size
    // are checked again at that point.
    QTimer::singleShot(0, this, [this] {
        if (windowState() == Qt::WindowNoState && size() != normalSize_) resize(normalSize_);
    });
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Centres the window only on its first show.
    if (centred_) return;
    centred_ = true;
    CentreOnItsScreen(*this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) {
        HandleResize();
    } else if (watched == ui_.Label8 && event->type() == QEvent::MouseMove) {
        // The tooltip is refreshed on every mouse move, so it always shows the label's current
        // text.
        ui_.Label8->setToolTip(ui_.Label8->text());
    }
    // Events are always passed on and never consumed here.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::WireLists() {
    connect(ui_.Drive3, &DriveList::DriveChosen, this, &MainWindow::OnDriveChosen);
    connect(ui_.Dir3, &FolderListBox::PathChanged, this, &MainWindow::OnFolderChanged);
    connect(ui_.Combo3, &QComboBox::editTextChanged, this, &MainWindow::OnPatternChanged);
    connect(ui_.Combo3, &QComboBox::activated, this,
            [this](int position) { OnPatternChanged(ui_.Combo3->itemText(position)); });
}

void MainWindow::OnDriveChosen(const QString& root) {
    // A volume that cannot be entered leaves the folder list where it was;
    // the drive list then shows that folder's volume again.
    ui_.Dir3->SetPath(ui_.Drive3->CurrentFolderOf(root));
    ui_.Drive3->ShowFolder(ui_.Dir3->Path());
}

void MainWindow::OnFolderChanged(const QString& path) {
    ui_.Label8->setText(path);
    ui_.Label8->setToolTip(path);
    ui_.File3->SetFolder(path);
    // Keeps the drive list on the volume of the folder now shown.
    ui_.Drive3->ShowFolder(path);
}

void MainWindow::OnPatternChanged(const QString& pattern) {
    ui_.File3->SetPattern(pattern);
}

}  // namespace quillon
