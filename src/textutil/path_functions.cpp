#include "textutil/path_functions.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/path_separator.h"
#include "textutil/numbered_name.h"

namespace quillon {
namespace {

// lstat answers for the entry itself, so a dangling link still occupies its
// name. Only ENOENT and ENOTDIR mean "nothing there".
enum class EntryState { Missing, Folder, Other, Unknown };

EntryState Examine(const QString& path) {
    if (path.isEmpty()) return EntryState::Missing;
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    if (native.contains('\0')) return EntryState::Missing;
    if (lstat(native.constData(), &info) != 0) {
        return (errno == ENOENT || errno == ENOTDIR) ? EntryState::Missing : EntryState::Unknown;
    }
    if (S_ISDIR(info.st_mode)) return EntryState::Folder;
    if (S_ISLNK(info.st_mode)) {
        struct stat target {};
        if (stat(native.constData(), &target) == 0 && S_ISDIR(target.st_mode))
            return EntryState::Folder;
    }
    return EntryState::Other;
}

QString WildcardPattern(const QString& wildcard) {
    QString pattern = QRegularExpression::escape(wildcard);
    pattern.replace(QLatin1String("\\*"), QLatin1String(".*"));
    pattern.replace(QLatin1String("\\?"), QLatin1String("."));
    return QRegularExpression::anchoredPattern(pattern);
}

}  // namespace

QString AddBackslash(const QString& path) {
    if (path.isEmpty()) return path;
    if (path.endsWith(PathSeparator())) return path;
    return path + PathSeparator();
}

bool FolderExists(const QString& path) {
    const EntryState state = Examine(path);
    return state == EntryState::Folder || state == EntryState::Unknown;
}

bool FileExists(const QString& path) {
    return Examine(path) != EntryState::Missing;
}

bool DirHasMatch(const QString& pathOrPattern) {
    if (pathOrPattern.isEmpty()) return false;
    const QFileInfo info(pathOrPattern);
    const QString name = info.fileName();
    const bool wildcard = name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
    if (!wildcard) {
        return info.isFile() && !name.startsWith(QLatin1Char('.'));
    }
    // Only "*" and "?" are wildcards, as in the platform's listings; QDir's
    // name filters would also read "[...]" as a character class.
    const QRegularExpression pattern(WildcardPattern(name),
                                     QRegularExpression::CaseInsensitiveOption);
    const QStringList names = QDir(info.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& entry) { return pattern.match(entry).hasMatch(); });
}

QString GetFileSuffix(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return {};
    return fileName.mid(dot + 1);
}

QString GetLastPathPart(const QString& path, bool useSlash) {
    const QChar separator = useSlash ? QLatin1Char('/') : PathSeparator();
    if (path.contains(QLatin1Char(':')) && path.size() < 4) return {};
    QString shortened = path;
    if (shortened.endsWith(separator)) shortened.chop(1);
    const qsizetype last = shortened.lastIndexOf(separator);
    if (last < 0) return shortened;
    return shortened.mid(last + 1);
}

QString DropTrailingDotsAndBlanks(const QString& name) {
    qsizetype end = name.size();
    while (end > 0 && (name[end - 1] == QLatin1Char('.') || name[end - 1] == QLatin1Char(' ')))
        --end;
    return name.left(end);
}

QString UniqueFileName(const QString& path, const ExistsTest& exists) {
    const NumberedName numbered(path);

    // Without a test of the caller's, a name that cannot be examined ends the
    // search: the same failure (no access to the folder, a name too long)
    // would answer for every numbered variant, and the search would run
    // through all of them.
    bool unexaminable = false;
    auto taken = [&](const QString& candidate) {
        if (exists) return exists(candidate);
        const EntryState state = Examine(candidate);
        unexaminable = state == EntryState::Unknown;
        return state != EntryState::Missing;
    };

    QString candidate = path;
    for (qint64 n = 1; taken(candidate); ++n) {
        if (unexaminable || n > NumberedName::kLargest) return {};
        candidate = numbered.Variant(n);
    }
    return candidate;
}

}  // namespace quillon
