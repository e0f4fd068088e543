/*
 * Shows the same indented folder list as a FolderList implementation and leaves the reading of
 * subfolders to a DirectoryFolderList. SetPath tries a new folder on a separate reader and takes
 * it over only on success. Refresh re-reads the current folder with the kept reader, and Fill
 * draws the parents and that reader's subfolders. Paths stay in native separators throughout.
 */
#include "ui/folder_list_box.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QStyledItemDelegate>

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
        shifted.rect.adjust(index.data(kLevelRole).toInt() * kIndentPixels, 0, 0, 0);
        QStyledItemDelegate::paint(painter, shifted, index);
    }
};

QString Cleaned(const QString& folder) {
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(folder)));
}

// The folder and its parents, outermost first.
QStringList PathChain(const QString& folder) {
    QStringList chain;
    // The native path is converted for QDir and each parent is converted back, so item paths match
    // the form SetPath stores.
    QDir dir(QDir::fromNativeSeparators(folder));
    chain.prepend(QDir::toNativeSeparators(dir.absolutePath()));
    while (dir.cdUp()) chain.prepend(QDir::toNativeSeparators(dir.absolutePath()));
    return chain;
}

QString LineText(const QString& folder) {
    const QString name = QFileInfo(folder).fileName();
    // A root has no file name, so it shows its whole path.
    return name.isEmpty() ? folder : name;
}

}  // namespace

FolderListBox::FolderListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item != nullptr) SetPath(item->data(kPathRole).toString());
    });
}

bool FolderListBox::SetPath(const QString& folder) {
    const QString cleaned = folder.isEmpty() ? folder : Cleaned(folder);
    // A fresh reader is tried first, so a failed folder leaves reader_, path_ and the list
    // untouched and changes only error_.
    DirectoryFolderList probe;
    if (!QFileInfo(cleaned).isDir() || !probe.SetPath(cleaned)) {
        // A path that is not a directory, or a reader failure that gives no text, is reported as
        // "not a folder".
        error_ = probe.Error().isEmpty() ? QStringLiteral("not a folder") : probe.Error();
        return false;
    }
    error_.clear();
    const bool changed = cleaned != path_;
    path_ = cleaned;
    reader_ = probe;
    Fill();
    if (changed) Q_EMIT PathChanged(path_);
    return true;
}

bool FolderListBox::Refresh() {
    // With no folder yet there is nothing to read, and error_ is left as it is.
    if (path_.isEmpty()) return false;
    const bool ok = reader_.SetPath(path_);
    error_ = reader_.Error();
    // The list is redrawn even when the read fails, and error_ follows the reader's answer.
    Fill();
    return ok;
}

void FolderListBox::Fill() {
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    clear();
    if (path_.isEmpty()) return;
    int level = 0;
    for (const QString& folder : PathChain(path_)) {
        auto* item = new QListWidgetItem(open, LineText(folder), this);
        item->setData(kPathRole, folder);
        item->setData(kLevelRole, level++);
    }
    // Selects the current folder's line, the last of the chain, before the subfolders are added
    // below it at the next level.
    setCurrentRow(count() - 1);
    for (int i = 0; i < reader_.SubfolderCount(); ++i) {
        const QString folder = reader_.Subfolder(i);
        auto* item = new QListWidgetItem(closed, LineText(folder), this);
        item->setData(kPathRole, folder);
        item->setData(kLevelRole, level);
    }
}

}  // namespace quillon
