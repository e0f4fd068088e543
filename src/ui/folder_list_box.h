#pragma once

#include <QListWidget>

#include "rename/listing/folder_list.h"

namespace quillon {

// The folder list control: the current folder's path, one line per parent,
// and below it the current folder's subfolders sorted by name. Opening a
// line (double-click or Enter) makes that folder current. PathChanged is
// raised whenever the path changes, whoever changed it, so a folder walk
// driven through this list is followed by everything coupled to it.
class FolderListBox : public QListWidget, public FolderList {
    Q_OBJECT
  public:
    explicit FolderListBox(QWidget* parent = nullptr);

    QString Path() const { return path_; }

    // FolderList: a folder that cannot be entered (missing, no access, a
    // medium that is not ready) changes nothing and answers false.
    bool SetPath(const QString& folder) override;
    bool Refresh() override;
    int SubfolderCount() const override { return reader_.SubfolderCount(); }
    QString Subfolder(int index) const override { return reader_.Subfolder(index); }
    QString Error() const override { return error_; }

  Q_SIGNALS:
    void PathChanged(const QString& path);

  private:
    void Fill();

    QString path_;
    DirectoryFolderList reader_;
    QString error_;
};

}  // namespace quillon
