#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

#include "rename/listing/file_filter.h"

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

// The file list control: shows the file filter of its folder and pattern
// (a snapshot that changes only when the folder or pattern is set or the
// list is refreshed). A folder that cannot be read leaves it empty.
class FileList : public QListView {
    Q_OBJECT
  public:
    explicit FileList(QWidget* parent = nullptr);

    QString Folder() const { return filter_.Folder(); }
    QString Pattern() const { return filter_.Pattern(); }
    const FileFilter& Filter() const { return filter_; }

    void SetFolder(const QString& folder);
    void SetPattern(const QString& pattern);
    void Refresh();

    int Count() const { return filter_.Count(); }
    // Whether the list shows the name in this row cut short.
    bool IsCut(const QModelIndex& index) const;
    QString Entry(int position) const { return filter_.Entries().value(position); }

  protected:
    // A name cut off by the list's width shows whole in a tooltip.
    bool viewportEvent(QEvent* event) override;

  private:
    void Show();

    FileNamesModel* model_;
    FileFilter filter_;
};

}  // namespace quillon
