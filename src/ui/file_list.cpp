#include "ui/file_list.h"

#include "ui/file_listing.h"

namespace quillon {

void FileNamesModel::SetNames(QStringList names) {
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
}

int FileNamesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant FileNamesModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= names_.size()) return {};
    return names_.at(index.row());
}

FileList::FileList(QWidget* parent) : QListView(parent), model_(new FileNamesModel(this)) {
    setModel(model_);
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void FileList::SetFolder(const QString& folder) {
    folder_ = folder;
    Refresh();
}

void FileList::SetPattern(const QString& pattern) {
    pattern_ = pattern;
    Refresh();
}

void FileList::Refresh() { model_->SetNames(ListMatchingFiles(folder_, pattern_)); }

}  // namespace quillon
