#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <vector>

#include "rename/listing/folder_handle.h"

namespace quillon {

// A ";"-separated list of wildcard items ("*.jpg;*.jpeg;"). Blanks around an
// item are trimmed and empty items ignored; "*" is any run of characters, "?" any one character;
// letters match in any case; an item matches the whole name, except "*.*", which matches every
// name, also one without a dot.
class FilePattern {
  public:
    explicit FilePattern(const QString& text = QStringLiteral("*.*"));

    bool Matches(const QString& name) const;
    const QString& Text() const { return text_; }
    // No item at all ("", ";", " ; "): no name matches.
    bool IsEmpty() const { return items_.isEmpty(); }

  private:
    QString text_;
    bool matchesAll_ = false;
    QList<QList<uint>> items_;  // case-folded code points
};

// The order of the file and folder lists: by name ignoring letter case, and
// by the exact name between names that differ only in case, so the order
// never depends on the listing's order.
bool NameOrderLess(const QString& a, const QString& b);
// `alongside`, when given and as long as `names`, is put in the same order.
void SortByName(QStringList& names, std::vector<quint64>* alongside = nullptr);

// What a folder's listing gave.
struct FolderListing {
    QStringList names;
    // Files whose names are not valid UTF-8, as their bytes: they could not
    // be renamed back to their own bytes, so they are left alone, and the
    // caller tells the user. Those that match the pattern when their bad
    // bytes are read as U+FFFD.
    QByteArrayList skipped;
    QString error;  // why the folder could not be read; empty when it could
    // When the caller sets keepInodes before the listing is made: for each
    // of `names`, the inode number the folder's reading gave for it (d_ino),
    // so a run's journal need not ask the file system for it again.
    bool keepInodes = false;
    std::vector<quint64> inodes;
    // Filled only by ListMatchingFilesPacked when asked: every other name of
    // the folder that is valid UTF-8 (folders, files that do not match), in
    // the order of the reading.
    QStringList otherNames;
};

// The names of the files of one opened folder that match a pattern, sorted by
// NameOrderLess. Files are regular files and symbolic links that do not lead
// to a folder, hidden ones included; folders, devices, FIFOs and sockets are
// left out.
// `everyName`, when given, also receives every name of the folder that is
// valid UTF-8, files or not, matching or not: a caller that needs them all
// reads the folder once.
FolderListing ListMatchingFiles(const FolderHandle& folder, const FilePattern& pattern,
                                const NameSink* everyName = nullptr, bool keepInodes = false);

// The same listing for a caller that reads a large folder once (the
// command line's runs): the names are gathered back to back while the folder
// is read and sorted as they come, then made into strings in their sorted
// order. With `keepOthers`, `otherNames` receives the folder's other names,
// so the caller has every name from one reading.
FolderListing ListMatchingFilesPacked(const FolderHandle& folder, const FilePattern& pattern,
                                      bool keepOthers, bool keepInodes = false);

// One entry of a folder being listed: added to `listing` (its names or its
// skipped names) when it is a file that matches. For listings made while
// reading a folder for something else; the caller sorts the names when done.
void AddWhenListed(int folderFd, const struct dirent* entry, const FilePattern& pattern,
                   FolderListing& listing, const NameSink* everyName = nullptr);

// The same for a folder path. An unreadable folder lists nothing and sets
// `error`.
QStringList ListMatchingFiles(const QString& folder, const FilePattern& pattern,
                              QString* error = nullptr);

// The file list: a snapshot of the matching files of one folder. It changes
// only when its folder or pattern is set or when it is refreshed, so a run
// that renames files keeps reading the names it started with.
class FileFilter {
  public:
    FileFilter() = default;
    FileFilter(const QString& folder, const QString& pattern);

    void SetFolder(const QString& folder);    // lists again
    void SetPattern(const QString& pattern);  // lists again
    void Refresh();

    const QString& Folder() const { return folder_; }
    const QString& Pattern() const { return pattern_.Text(); }
    int Count() const { return static_cast<int>(names_.size()); }
    const QString& Entry(int index) const { return names_.at(index); }
    const QStringList& Entries() const { return names_; }
    // Why the last listing came out empty, or empty when it succeeded.
    const QString& Error() const { return error_; }
    // Files left out because their names are not valid UTF-8 (their bytes).
    const QByteArrayList& Skipped() const { return skipped_; }
    // The folder the names were read from: renames go through it, so they
    // reach the listed folder whatever its path names by then. Not open
    // when the folder could not be read.
    const FolderHandle& Handle() const { return handle_; }

  private:
    QString folder_;
    FilePattern pattern_;
    QStringList names_;
    QByteArrayList skipped_;
    QString error_;
    FolderHandle handle_;
};

}  // namespace quillon
