#include "rename/file_filter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace quillon {
namespace {

QList<uint> Folded(const QString& text) {
    return text.toCaseFolded().toUcs4();
}

// Wildcard match with one backtrack point: linear for every item shape that
// matters here and never exponential.
bool WildcardMatch(const QList<uint>& pattern, const QList<uint>& name) {
    qsizetype p = 0, n = 0, starAt = -1, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == U'*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    return p == pattern.size();
}

// A name whose bytes do not survive the trip through text would be renamed
// to other bytes, so such files stay out of the list.
bool RoundTrips(const char* bytes, const QString& name) {
    const char* end = bytes;
    while (*end != '\0' && static_cast<unsigned char>(*end) < 0x80) ++end;  // ASCII survives
    if (*end == '\0') return true;
    return QFile::encodeName(name) == QByteArray(bytes);
}

bool IsListedFile(int folderFd, const struct dirent* entry) {
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
        struct stat info {};
        if (fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
        if (S_ISREG(info.st_mode)) return true;
        if (!S_ISLNK(info.st_mode)) return false;
        type = DT_LNK;
    }
    if (type == DT_REG) return true;
    if (type != DT_LNK) return false;
    // A link counts as a file unless it leads to a folder; a dangling link
    // is still a name that can be renamed.
    struct stat target {};
    if (fstatat(folderFd, entry->d_name, &target, 0) != 0) return true;
    return !S_ISDIR(target.st_mode);
}

}  // namespace

FilePattern::FilePattern(const QString& text) : text_(text) {
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (item == QLatin1String("*.*")) matchesAll_ = true;
        items_.append(Folded(item));
    }
}

bool FilePattern::Matches(const QString& name) const {
    if (matchesAll_) return true;
    if (items_.isEmpty()) return false;
    const QList<uint> folded = Folded(name);
    return std::any_of(items_.begin(), items_.end(),
                       [&](const QList<uint>& item) { return WildcardMatch(item, folded); });
}

bool NameOrderLess(const QString& a, const QString& b) {
    const int folded = QString::compare(a.toCaseFolded(), b.toCaseFolded());
    if (folded != 0) return folded < 0;
    return a < b;
}

void SortByName(QStringList& names) {
    // Folding each name once, not at every comparison.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(names.size());
    for (QString& name : names) keyed.emplace_back(name.toCaseFolded(), std::move(name));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const int folded = QString::compare(a.first, b.first);
        return folded != 0 ? folded < 0 : a.second < b.second;
    });
    for (qsizetype i = 0; i < names.size(); ++i) names[i] = std::move(keyed[i].second);
}

QStringList ListMatchingFiles(const QString& folder, const FilePattern& pattern, QString* error) {
    QStringList names;
    if (error) error->clear();
    const QByteArray native = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    DIR* dir = opendir(native.constData());
    if (!dir) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return names;
    }
    const int fd = dirfd(dir);
    while (const struct dirent* entry = readdir(dir)) {
        const char* raw = entry->d_name;
        if (std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0) continue;
        if (!IsListedFile(fd, entry)) continue;
        const QString name = QFile::decodeName(raw);
        if (!RoundTrips(raw, name)) continue;
        if (pattern.Matches(name)) names.append(name);
    }
    closedir(dir);
    SortByName(names);
    return names;
}

FileFilter::FileFilter(const QString& folder, const QString& pattern)
    : folder_(folder), pattern_(pattern) {
    Refresh();
}

void FileFilter::SetFolder(const QString& folder) {
    folder_ = folder;
    Refresh();
}

void FileFilter::SetPattern(const QString& pattern) {
    pattern_ = FilePattern(pattern);
    Refresh();
}

void FileFilter::Refresh() {
    if (folder_.isEmpty()) {
        names_.clear();
        error_.clear();
        return;
    }
    names_ = ListMatchingFiles(folder_, pattern_, &error_);
}

}  // namespace quillon
