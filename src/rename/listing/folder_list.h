#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

#include "rename/listing/file_filter.h"
#include "rename/listing/folder_handle.h"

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
    // Points the list at a folder already opened (its path is the handle's)
    // and reads it. A list that cannot read through a handle opens the path.
    virtual bool SetFolder(const FolderHandle& folder) { return SetPath(folder.Path()); }
    virtual bool Refresh() = 0;

    virtual int SubfolderCount() const = 0;
    virtual QString Subfolder(int index) const = 0;
    virtual QString Error() const = 0;

    // The folder the last reading went through, when the list keeps it: the
    // walk then takes the subfolders below it without opening it again.
    virtual FolderHandle ReadFolder() const { return {}; }
    // The files of the folder last read that match the pattern the list was
    // given, from the same reading, when it lists files at all.
    virtual std::optional<FolderListing> TakeFiles() { return std::nullopt; }
    // A list of its own that reads folders as this one does (the same
    // settings, pointing nowhere yet), for reading folders on another
    // thread; none when the list cannot be copied (a window's control).
    virtual std::unique_ptr<FolderList> Clone() const { return nullptr; }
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
    // Every reading also lists the folder's files that match `pattern` (as
    // ListMatchingFiles does), so a run that walks a tree reads each folder
    // once.
    void SetFilePattern(const FilePattern& pattern) { filePattern_ = pattern; }

    bool SetPath(const QString& folder) override;
    // Reads through the handle, not the path: the folder the handle leads to
    // is the one read, whatever its path names meanwhile.
    bool SetFolder(const FolderHandle& folder) override;
    bool Refresh() override;
    int SubfolderCount() const override { return static_cast<int>(subfolders_.size()); }
    QString Subfolder(int index) const override { return subfolders_.at(index); }
    QString Error() const override { return error_; }
    FolderHandle ReadFolder() const override { return folder_; }
    std::optional<FolderListing> TakeFiles() override { return std::exchange(files_, {}); }
    // A plain directory list with these settings: a subclass that reads
    // otherwise gives copies of its own kind, or none.
    std::unique_ptr<FolderList> Clone() const override;

    const QString& Path() const { return path_; }

  private:
    QString path_;
    QStringList subfolders_;
    QString error_;
    bool includeHidden_ = false;
    std::optional<FilePattern> filePattern_;
    std::optional<FolderListing> files_;
    FolderHandle folder_;
    // The handle SetFolder gave, read by the next Refresh.
    FolderHandle given_;
};

}  // namespace quillon
