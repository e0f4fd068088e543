/*
 * Lists the subfolders of a folder and, when a file pattern is set, its matching files as well,
 * from one reading of the folder. Refresh opens the path, or uses once the handle given to
 * SetFolder, then passes each entry to AddWhenListed. It keeps real folders whose names decode,
 * and sorts both lists by name. Every failure leaves both lists empty, the handle closed and an
 * error text set.
 */
#include "rename/listing/folder_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/path_separator.h"
#include "rename/listing/file_filter.h"
#include "rename/listing/folder_handle.h"

namespace quillon {
namespace {

// A known d_type is taken as it is, so a DT_LNK entry is never a folder. Only DT_UNKNOWN costs an
// fstatat, which does not follow links.
bool IsRealFolder(int folderFd, const struct dirent* entry) {
    if (entry->d_type == DT_DIR) return true;
    if (entry->d_type != DT_UNKNOWN) return false;
    struct stat info {};
    return fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(info.st_mode);
}

QString JoinPath(const QString& folder, const QString& name) {
    // No separator is added when the folder already ends in one, so it never appears twice.
    if (folder.endsWith(PathSeparator())) return folder + name;
    return folder + PathSeparator() + name;
}

}  // namespace

bool DirectoryFolderList::SetPath(const QString& folder) {
    path_ = folder;
    // Clearing the given handle makes Refresh open the path again.
    given_ = FolderHandle();
    return Refresh();
}

bool DirectoryFolderList::SetFolder(const FolderHandle& folder) {
    path_ = folder.Path();
    given_ = folder;
    return Refresh();
}

// Only the settings are copied; the copy lists nothing until SetPath or SetFolder.
std::unique_ptr<FolderList> DirectoryFolderList::Clone() const {
    auto list = std::make_unique<DirectoryFolderList>();
    list->includeHidden_ = includeHidden_;
    list->filePattern_ = filePattern_;
    return list;
}

bool IsInHiddenFolder(const QString& folder) {
    // Any part that starts with a dot, other than "." and "..", counts: ".cache/x" is hidden,
    // "../photos" is not.
    for (const QStringView part : QStringView(folder).split(PathSeparator())) {
        if (part.startsWith(QLatin1Char('.')) && part != QLatin1String(".") &&
            part != QLatin1String(".."))
            return true;
    }
    return false;
}

bool DirectoryFolderList::Refresh() {
    subfolders_.clear();
    error_.clear();
    files_.reset();
    folder_ = FolderHandle();
    if (path_.isEmpty()) {
        error_ = QStringLiteral("no folder given");
        return false;
    }
    int code = 0;
    FolderHandle folder =
        given_.IsOpen() ? std::exchange(given_, {}) : FolderHandle::Open(path_, &code);
    if (!folder.IsOpen()) {
        error_ = QString::fromLocal8Bit(std::strerror(code));
        return false;
    }
    // Inside a hidden folder, dot-named subfolders are listed even when includeHidden_ is off.
    const bool showHidden = includeHidden_ || IsInHiddenFolder(path_);
    QStringList names;
    FolderListing files;
    files.keepInodes = true;
    FolderReader reader(folder);
    while (const struct dirent* entry = reader.Next()) {
        // Files are matched before the hidden check, so hidden files are listed either way.
        if (filePattern_) AddWhenListed(folder.Fd(), entry, *filePattern_, files);
        const char* raw = entry->d_name;
        if (raw[0] == '.' && !showHidden) continue;
        if (!IsRealFolder(folder.Fd(), entry)) continue;
        // A folder whose name is not valid UTF-8 could not be entered again
        // by its text; leave it out.
        std::optional<QString> name = DecodeEntryName(raw);
        if (!name) continue;
        names.append(std::move(*name));
    }
    // A failed reading discards everything gathered, even entries already read.
    if (reader.Error() != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(reader.Error()));
        return false;
    }
    SortByName(names);
    for (const QString& name : names) subfolders_.append(JoinPath(path_, name));
    if (filePattern_) {
        // keepInodes made AddWhenListed record an inode for each name, so the inodes are reordered
        // along with the names.
        SortByName(files.names, &files.inodes);
        files_ = std::move(files);
    }
    folder_ = std::move(folder);
    return true;
}

}  // namespace quillon
