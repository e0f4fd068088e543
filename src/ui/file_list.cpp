#include "ui/file_list.h"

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

void FileList::Show() {
    model_->SetNames(filter_.Entries());
}

}  // namespace quillon
