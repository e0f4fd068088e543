/*
 * Shows a FileFilter's entries through a flat list model. Setting the folder or pattern, or
 * refreshing, makes the filter recompute, and the model's whole list is then replaced in one
 * reset. The view adds a tooltip for names it cuts short.
 */
#include "ui/file_list.h"

#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace quillon {

void FileNamesModel::SetNames(QStringList names) {
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
}

int FileNamesModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant FileNamesModel::data(const QModelIndex& index, int role) const {
    // Only the display role is served, and a row past the end of the list answers an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= names_.size()) return {};
    return names_.at(index.row());
}

FileList::FileList(QWidget* parent) : QListView(parent), model_(new FileNamesModel(this)) {
    setModel(model_);
    // Uniform rows let the view place 100,000 names without measuring each.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void FileList::SetFolder(const QString& folder) {
    filter_.SetFolder(folder);
    Show();
}

void FileList::SetPattern(const QString& pattern) {
    filter_.SetPattern(pattern);
    Show();
}

void FileList::Refresh() {
    filter_.Refresh();
    Show();
}

bool FileList::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QListView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString name = index.isValid() ? index.data().toString() : QString();
    // A tooltip shows only for a name that is cut short; any other position hides a tooltip left
    // from an earlier row.
    if (!name.isEmpty() && IsCut(index)) {
        QToolTip::showText(help->globalPos(), name, viewport(), visualRect(index));
    } else {
        QToolTip::hideText();
    }
    // The event is consumed either way, so the base view never shows its own tooltip.
    return true;
}

bool FileList::IsCut(const QModelIndex& index) const {
    // Rows are all as wide as the first (uniform sizes), so what counts is
    // where this name would end against the visible width.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // Example: a row at left 0 with a margin of 2 and a 300-pixel name ends at 304, so it counts
    // as cut in a 300-pixel viewport.
    const int end = visualRect(index).left() + 2 * margin +
                    fontMetrics().horizontalAdvance(index.data().toString());
    return end > viewport()->width();
}

void FileList::Show() {
    model_->SetNames(filter_.Entries());
}

}  // namespace quillon
