#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

namespace quillon {

// The names the file list shows, as a list model, so the view only draws
// the rows on screen however many files a folder holds.
class FileNamesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void SetNames(QStringList names);
    const QStringList& Names() const { return names_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QStringList names_;
};

// The file list: the files of one folder that match a ";"-separated
// wildcard pattern, sorted by name. A snapshot: it changes only when its
// folder or pattern is set or it is refreshed. A folder that cannot be read
// leaves it empty.
class FileList : public QListView {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    QString Folder() const { return folder_; }
    QString Pattern() const { return pattern_; }

    void SetFolder(const QString& folder);
    void SetPattern(const QString& pattern);
    void Refresh();

    int Count() const { return model_->rowCount(); }
    QString Entry(int position) const { return model_->Names().value(position); }

private:
    FileNamesModel* model_;
    QString folder_;
    QString pattern_ = QStringLiteral("*.*");
};

}  // namespace quillon
