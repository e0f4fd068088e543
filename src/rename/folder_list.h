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

// Subfolders are real directories only, hidden ones included: a symbolic link
// to a folder is never shown, so a walk never follows one (a link loop cannot
// multiply it). Order: NameOrderLess.
class DirectoryFolderList : public FolderList {
  public:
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
};

}  // namespace quillon
