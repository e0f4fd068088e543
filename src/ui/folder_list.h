#pragma once

#include <QListWidget>
#include <QStringList>

namespace quillon {

// The folder list: the current folder's path, one line per parent, and
// below it the current folder's subfolders sorted by name. Opening a line
// (double-click or Enter) makes that folder current. PathChanged is raised
// whenever the path changes, whoever changed it.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    QString Path() const { return path_; }

    // Makes a folder current. A folder that cannot be entered (missing, no
    // access, a medium that is not ready) changes nothing and answers false.
    bool SetPath(const QString& folder);

    // Reads the current folder's subfolders again.
    void Refresh();

    // The subfolders as the list shows them: full paths without a trailing
    // separator. Hidden folders and links to folders are not listed, so a
    // walk through the list stays inside the tree and out of tool folders.
    int SubfolderCount() const { return subfolders_.size(); }
    QString Subfolder(int position) const { return subfolders_.value(position); }

Q_SIGNALS:
    void PathChanged(const QString& path);

private:
    void Fill();

    QString path_;
    QStringList subfolders_;
};

// Whether a folder can be entered and listed.
bool CanEnterFolder(const QString& folder);

// The subfolders of a folder, full paths, sorted by name without regard to
// letter case; hidden folders and links left out.
QStringList ListSubfolders(const QString& folder);

}  // namespace quillon
