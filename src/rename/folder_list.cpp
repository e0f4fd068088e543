/*
 * Lists the subfolders of one folder, and optionally its files that match a pattern. SetPath and
 * SetFolder pick the folder, by path or by an open handle. Refresh reads it into a Reading whose
 * subfolders, files and handle replace the old ones only when the read succeeds. ReadAhead reads a
 * whole level of open handles on two threads and keeps the results by descriptor, so a later
 * SetFolder on one of those handles takes its reading without reading the folder again.
 */
#include "rename/folder_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/path_separator.h"
#include "rename/file_filter.h"
#include "rename/folder_handle.h"

namespace quillon {
namespace {

bool IsRealFolder(int folderFd, const struct dirent* entry) {
    // A DT_UNKNOWN type falls back to fstatat without following links, so a symbolic link to a
    // folder is never taken as a folder.
    if (entry->d_type == DT_DIR) return true;
    if (entry->d_type != DT_UNKNOWN) return false;
    struct stat info {};
    return fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(info.st_mode);
}

QString JoinPath(const QString& folder, const QString& name) {
    if (folder.endsWith(PathSeparator())) return folder + name;
    return folder + PathSeparator() + name;
}

}  // namespace

bool DirectoryFolderList::SetPath(const QString& folder) {
    path_ = folder;
    // SetPath drops the handle and every read-ahead result. SetFolder keeps the read-ahead
    // results, so Refresh can use them.
    given_ = FolderHandle();
    ahead_.clear();
    return Refresh();
}

bool DirectoryFolderList::SetFolder(const FolderHandle& folder) {
    path_ = folder.Path();
    given_ = folder;
    return Refresh();
}

bool IsInHiddenFolder(const QString& folder) {
    // Any component starting with a dot, other than "." and "..", makes the folder hidden.
    // Components a, .cache, b are hidden; a, .., b are not.
    for (const QStringView part : QStringView(folder).split(PathSeparator())) {
        if (part.startsWith(QLatin1Char('.')) && part != QLatin1String(".") &&
            part != QLatin1String(".."))
            return true;
    }
    return false;
}

bool DirectoryFolderList::Refresh() {
    // Everything from the last read is cleared first, so a failed refresh leaves empty lists with
    // only error_ set.
    subfolders_.clear();
    error_.clear();
    files_.reset();
    folder_ = FolderHandle();
    if (path_.isEmpty()) {
        error_ = QStringLiteral("no folder given");
        return false;
    }
    Reading reading;
    if (given_.IsOpen()) {
        // The handle is used once. Emptying given_ makes a later Refresh reopen the folder by
        // path.
        const FolderHandle folder = std::exchange(given_, {});
        // Read ahead through this very handle (the entry keeps it open, so
        // its descriptor cannot stand for another folder meanwhile).
        const auto ahead = ahead_.find(folder.Fd());
        if (ahead != ahead_.end()) {
            reading = std::move(ahead->second);
            ahead_.erase(ahead);
        } else {
            reading = Read(folder, path_);
        }
    } else {
        int code = 0;
        const FolderHandle folder = FolderHandle::Open(path_, &code);
        if (!folder.IsOpen()) {
            error_ = QString::fromLocal8Bit(std::strerror(code));
            return false;
        }
        reading = Read(folder, path_);
    }
    if (!reading.error.isEmpty()) {
        error_ = reading.error;
        return false;
    }
    subfolders_ = std::move(reading.subfolders);
    files_ = std::move(reading.files);
    folder_ = std::move(reading.folder);
    return true;
}

DirectoryFolderList::Reading DirectoryFolderList::Read(const FolderHandle& folder,
                                                       const QString& path) const {
    Reading reading;
    // Inside a hidden folder, hidden subfolders are listed too.
    const bool showHidden = includeHidden_ || IsInHiddenFolder(path);
    QStringList names;
    FolderListing files;
    files.keepInodes = true;
    FolderReader reader(folder);
    while (const struct dirent* entry = reader.Next()) {
        // Every entry, hidden or not, is offered to AddWhenListed before the hidden check below.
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
    if (reader.Error() != 0) {
        reading.error = QString::fromLocal8Bit(std::strerror(reader.Error()));
        return reading;
    }
    // Subfolders are sorted before being joined into full paths. The file inodes are sorted along
    // with their names, so each name keeps its inode.
    SortByName(names);
    reading.subfolders.reserve(names.size());
    for (const QString& name : names) reading.subfolders.append(JoinPath(path, name));
    if (filePattern_) {
        SortByName(files.names, &files.inodes);
        reading.files = std::move(files);
    }
    reading.folder = folder;
    return reading;
}

void DirectoryFolderList::ReadAhead(const QList<FolderHandle>& folders) {
    ahead_.clear();
    // A second thread pays only for a wide level, and only with a second
    // processor to run on.
    if (folders.size() < kReadAheadFrom || std::thread::hardware_concurrency() < 2) return;
    std::vector<Reading> readings(static_cast<std::size_t>(folders.size()));
    // This thread reads the first half and a helper thread reads the rest. Each writes only its
    // own elements of readings, so the two never write the same one.
    const qsizetype half = folders.size() / 2;
    const auto readRange = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            if (folders.at(i).IsOpen())
                readings[std::size_t(i)] = Read(folders.at(i), folders.at(i).Path());
        }
    };
    std::thread helper(readRange, half, folders.size());
    readRange(0, half);
    helper.join();
    // Results are keyed by descriptor. A handle that is not open gets no entry, and Refresh reads
    // that folder itself.
    for (qsizetype i = 0; i < folders.size(); ++i) {
        if (folders.at(i).IsOpen())
            ahead_.emplace(folders.at(i).Fd(), std::move(readings[std::size_t(i)]));
    }
}

}  // namespace quillon
