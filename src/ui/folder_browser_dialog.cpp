/*
 * Builds a folder picker over a file-system model. The tree's current index is the answer, and
 * ShowSelection copies it into the status line, the accessible description and the OK button's
 * enabled state. The model loads folders in the background, so the dialog keeps the selection
 * scrolled into view until the user first scrolls, clicks or types. The Create button asks for the
 * name and shows any warning through BrowserPrompts, then makes the folder and selects it.
 */
#include "ui/folder_browser_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/path_separator.h"
#include "textutil/path_functions.h"
#include "ui/browser_prompts.h"

namespace quillon {
namespace {

QString FileSystemRoot() {
    return QDir::rootPath();
}

// A name the file system would read as something other than one new entry
// right below the selection: it would be made elsewhere, or not at all.
bool IsSingleFolderName(const QString& name) {
    // "." and ".." would name the selection itself or its parent.
    if (name == QLatin1String(".") || name == QLatin1String("..")) return false;
    // A slash would reach into a deeper folder, and a NUL cannot be part of a name.
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0))) return false;
    if (name.contains(PathSeparator())) return false;
    return true;
}

}  // namespace

FolderBrowserDialog::FolderBrowserDialog(QWidget* owner, const QString& title,
                                         const QString& initialFolder, bool showCreate,
                                         bool showRecurse, FolderBrowserTexts texts,
                                         BrowserPrompts& prompts)
    : QDialog(owner), prompts_(prompts), texts_(std::move(texts)) {
    setObjectName(QStringLiteral("FolderBrowser"));
    setWindowTitle(title);
    resize(420, 460);

    model_ = new QFileSystemModel(this);
    // Folders only, without the dot entries; the Drives flag lists drive roots as well.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setReadOnly(true);
    model_->setRootPath(FileSystemRoot());

    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("FolderTree"));
    tree_->setModel(model_);
    // Only the name column stays visible; the model's other columns are hidden.
    for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
    tree_->header()->hide();
    // Read as the question the dialog asks; the chosen path as its detail.
    tree_->setAccessibleName(title);
    tree_->setFocus(Qt::OtherFocusReason);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusText"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    createButton_ = new QPushButton(QStringLiteral("Create"), this);
    createButton_->setObjectName(QStringLiteral("Command1"));
    createButton_->setVisible(showCreate);
    recurseBox_ = new QCheckBox(QStringLiteral("    INCLUDE SUBFOLDERS"), this);
    recurseBox_->setObjectName(QStringLiteral("Check1"));
    recurseBox_->setVisible(showRecurse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Kept so that ShowSelection can disable OK while nothing is selected.
    okButton_ = buttons->button(QDialogButtonBox::Ok);

    // The extra control sits at the left end of the row of buttons.
    auto* row = new QHBoxLayout;
    row->addWidget(createButton_);
    row->addWidget(recurseBox_);
    row->addStretch();
    row->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(tree_, 1);
    layout->addLayout(row);

    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { ShowSelection(); });
    // The model reads folders in the background: rows that arrive, and the
    // sorting that follows them, push the selection out of view after the
    // dialog opened. Until the user scrolls, clicks or types, every such
    // change brings it back.
    for (auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(model_, change, this, [this] { KeepSelectionInView(); });
    }
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { KeepSelectionInView(); });
    // actionTriggered comes from the user working the scroll bar, not from scrollTo, so the
    // dialog's own scrolling does not end the following.
    connect(tree_->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { followSelection_ = false; });
    // Key presses reach the tree, while mouse presses and wheel turns reach its viewport, so both
    // are watched.
    tree_->installEventFilter(this);
    tree_->viewport()->installEventFilter(this);
    connect(createButton_, &QPushButton::clicked, this, [this] { CreateFolderAction(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    SelectFolder(initialFolder.isEmpty() ? FileSystemRoot() : initialFolder);
    // Called directly as well: when nothing could be selected no currentChanged arrives, and OK
    // must still start disabled.
    ShowSelection();
}

QString FolderBrowserDialog::SelectedFolder() const {
    const QModelIndex current = tree_->currentIndex();
    if (!current.isValid()) return {};
    return model_->filePath(current);
}

QString FolderBrowserDialog::StatusText() const {
    return status_->text();
}

bool FolderBrowserDialog::SelectFolder(const QString& path) {
    // Climbs to the nearest existing ancestor. For "/home/a/gone/x" it tries x, then gone, then
    // /home/a. It gives up once a path is its own parent without a folder having been found.
    QString wanted = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo(wanted).isDir()) {
        const QString parent = QFileInfo(wanted).path();
        if (parent == wanted) return false;
        wanted = parent;
    }
    const QModelIndex index = model_->index(wanted);
    if (!index.isValid()) return false;
    tree_->setCurrentIndex(index);
    tree_->expand(index);
    tree_->scrollTo(index);
    // True only when the requested folder itself was selected, not a parent standing in for it.
    return wanted == QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void FolderBrowserDialog::CreateFolderAction() {
    const QString selected = SelectedFolder();
    if (selected.isEmpty()) return;
    const QString name = prompts_.AskFolderName(this, texts_.createTitle, texts_.createPrompt);
    if (name.isEmpty()) return;

    // Built up front because a bad name and a failed mkdir show the same warning, with the refused
    // name in quotes.
    const QString refused = texts_.cannotCreate + QStringLiteral("\n\"") + name + QLatin1Char('"');
    if (!IsSingleFolderName(name)) {
        prompts_.Warn(this, texts_.warningTitle, refused);
        return;
    }
    const QString candidate = AddBackslash(selected) + name;
    if (FileExists(candidate)) {
        prompts_.Warn(this, texts_.warningTitle, texts_.folderExists);
        SelectFolder(selected);
        return;
    }
    if (!QDir(selected).mkdir(name)) {
        prompts_.Warn(this, texts_.warningTitle, refused);
        SelectFolder(selected);
        return;
    }
    // Stays true for the rest of the dialog's life, even when the browse is then cancelled.
    createdFolder_ = true;
    SelectFolder(candidate);
}

bool FolderBrowserDialog::RecurseChecked() const {
    // A hidden box answers false even when it is ticked.
    return !recurseBox_->isHidden() && recurseBox_->isChecked();
}

QString FolderBrowserDialog::Answer() const {
    // Empty unless OK closed the dialog, whatever the tree still shows.
    return result() == QDialog::Accepted ? SelectedFolder() : QString();
}

void FolderBrowserDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Scrolling before the view had its size scrolled nothing.
    KeepSelectionInView();
}

bool FolderBrowserDialog::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            // Any direct interaction ends the automatic scrolling; nothing sets followSelection_
            // back to true.
            followSelection_ = false;
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

// Once the view has laid out the change; many changes in a row scroll once.
void FolderBrowserDialog::KeepSelectionInView() {
    // scrollPending_ folds a burst of model signals into one deferred scroll.
    if (!followSelection_ || scrollPending_) return;
    scrollPending_ = true;
    QTimer::singleShot(0, this, [this] {
        scrollPending_ = false;
        // Checked again because the user may have interacted between the request and the timer.
        if (followSelection_) tree_->scrollTo(tree_->currentIndex());
    });
}

void FolderBrowserDialog::ShowSelection() {
    const QString selected = SelectedFolder();
    status_->setText(selected);
    tree_->setAccessibleDescription(selected);
    okButton_->setEnabled(!selected.isEmpty());
}

}  // namespace quillon
