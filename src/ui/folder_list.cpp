/*
 * Shows a folder as an indented list: its path from the root down, then its subfolders one level
 * deeper. SetPath checks the folder and stores it in native separators, Refresh reads the
 * subfolders, and Fill rebuilds the lines. Activating a line sends its stored path back to
 * SetPath. Each line keeps its path and its depth in item data, and the delegate reads the depth
 * when painting.
 */
#include "ui/folder_list.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

#include "textutil/path_functions.h"

namespace quillon {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndentPixels = 8;

// Indents each line by its depth, so the path reads as a tree.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem shifted(option);
        // Moves the left edge right by 8 pixels per level, so a line at level 3 starts 24 pixels
        // in.
        shifted.rect.adjust(index.data(kLevelRole).toInt() * kIndentPixels, 0, 0, 0);
        QStyledItemDelegate::paint(painter, shifted, index);
    }
};

QString Cleaned(const QString& folder) {
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

// The folder and its parents, outermost first.
QStringList PathChain(const QString& folder) {
    QStringList chain;
    QDir dir(folder);
    chain.prepend(dir.absolutePath());
    while (dir.cdUp()) chain.prepend(dir.absolutePath());
    return chain;
}

QString LineText(const QString& folder) {
    const QString name = QFileInfo(folder).fileName();
    // A root has no file name, so its whole path is shown instead.
    return name.isEmpty() ? QDir::toNativeSeparators(folder) : name;
}

}  // namespace

bool CanEnterFolder(const QString& folder) {
    if (folder.isEmpty()) return false;
    const QFileInfo info(folder);
    // The folder must be a directory that can be read and searched; an empty path is refused
    // before any file check.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QStringList ListSubfolders(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        // Ties in the case-insensitive order are broken case-sensitively so the order is fixed:
        // ABC sorts before abc.
        return order != 0 ? order < 0 : a < b;
    });
    const QString base = AddBackslash(QDir::toNativeSeparators(folder));
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names) paths.append(base + name);
    return paths;
}

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item != nullptr) SetPath(item->data(kPathRole).toString());
    });
}

bool FolderList::SetPath(const QString& folder) {
    const QString cleaned = QDir::toNativeSeparators(Cleaned(folder));
    if (!CanEnterFolder(cleaned)) return false;
    // Refresh runs even when the path is unchanged, so setting the same folder re-reads it, but
    // PathChanged is raised only on a real change.
    const bool changed = cleaned != path_;
    path_ = cleaned;
    Refresh();
    if (changed) Q_EMIT PathChanged(path_);
    return true;
}

void FolderList::Refresh() {
    subfolders_ = path_.isEmpty() ? QStringList() : ListSubfolders(path_);
    Fill();
}

void FolderList::Fill() {
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    clear();
    if (path_.isEmpty()) return;
    // path_ holds native separators, and Cleaned turns them back so QDir can walk up the parents.
    const QStringList chain = PathChain(Cleaned(path_));
    int level = 0;
    for (const QString& folder : chain) {
        auto* item = new QListWidgetItem(open, LineText(folder), this);
        item->setData(kPathRole, QDir::toNativeSeparators(folder));
        item->setData(kLevelRole, level++);
    }
    // Selects the current folder's line, which is the last of the chain, before the subfolders are
    // added below it.
    setCurrentRow(count() - 1);
    for (const QString& folder : subfolders_) {
        auto* item = new QListWidgetItem(closed, LineText(folder), this);
        item->setData(kPathRole, folder);
        item->setData(kLevelRole, level);
    }
}

}  // namespace quillon
