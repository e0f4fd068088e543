#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

// What the folder walk needs from a folder list: point it at a folder, read
// it again, and read its subfolders as full paths (no trailing separator),
// sorted by name. The window's folder list implements it over its control;
// DirectoryFolderList implements it over a plain directory listing.
class FolderList {
  public:
    virtual ~FolderList() = default;

    // Points the list at a folder and reads it; false when the folder cannot
    // be entered or read (Error() tells why).
    virtual bool SetPath(const QString& folder) = 0;
    virtual bool Refresh() = 0;

    virtual int SubfolderCount() const = 0;
    virtual QString Subfolder(int index) const = 0;
    virtual QString Error() const = 0;
};

// Whether a folder lies in a hidden folder, or is one: a part of its path
// begins with ".". Hidden folders ("." folders such as .git and .cache) are
// left out of folder lists and walks, except below such a folder, where the
// user has gone on purpose.
bool IsInHiddenFolder(const QString& folder);

// Subfolders are real directories only: a symbolic link to a folder is never
// shown, so a walk never follows one (a link loop cannot multiply it). Hidden
// folders are shown only inside a hidden folder, or when asked for. Folders
// whose names are not valid UTF-8 are left out (their text would not lead
// back to them). Order: NameOrderLess.
class DirectoryFolderList : public FolderList {
  public:
    // Shows hidden folders everywhere.
    void SetIncludeHidden(bool include) { includeHidden_ = include; }

    bool SetPath(const QString& folder) override;
    bool Refresh() override;
    int SubfolderCount() const override { return static_cast<int>(subfolders_.size()); }
    QString Subfolder(int index) const override { return subfolders_.at(index); }
    QString Error() const override { return error_; }

    const QString& Path() const { return path_; }

  private:
    QString path_;
    QStringList subfolders_;
    QString error_;
    bool includeHidden_ = false;
};

}  // namespace quillon
