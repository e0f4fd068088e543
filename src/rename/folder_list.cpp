#include "rename/folder_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/path_separator.h"
#include "rename/file_filter.h"

namespace quillon {
namespace {

bool IsRealFolder(int folderFd, const struct dirent* entry) {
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
    return Refresh();
}

bool DirectoryFolderList::Refresh() {
    subfolders_.clear();
    error_.clear();
    const QByteArray native = QFile::encodeName(path_);
    DIR* dir = path_.isEmpty() ? nullptr : opendir(native.constData());
    if (!dir) {
        error_ = path_.isEmpty() ? QStringLiteral("no folder given")
                                 : QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const int fd = dirfd(dir);
    QStringList names;
    errno = 0;
    while (const struct dirent* entry = readdir(dir)) {
        const char* raw = entry->d_name;
        if (std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0) continue;
        if (!IsRealFolder(fd, entry)) continue;
        const QString name = QFile::decodeName(raw);
        // A folder whose name does not survive the trip through text could
        // not be entered again by that text; leave it out.
        if (QFile::encodeName(name) != QByteArray(raw)) continue;
        names.append(name);
    }
    const int readError = errno;
    closedir(dir);
    if (readError != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(readError));
        return false;
    }
    SortByName(names);
    for (const QString& name : names) subfolders_.append(JoinPath(path_, name));
    return true;
}

}  // namespace quillon
