/*
 * Keeps, per folder, a count of entries by case-folded name so that a simulated move into a folder
 * that ignores case finds the clashes and numbered names that folder would give. FolderOf reads a
 * folder from the NameIndex the first time it is asked about, FirstFree picks a name against those
 * counts, and Moved keeps the counts current, so each FirstFree should be followed by Moved for
 * the name taken. FolderIgnoresCase and TypeIgnoresCase decide which folders need this by asking
 * the file system itself.
 */
#include "rename/moving/case_folded_names.h"

#include <sys/stat.h>

#include <QFile>
#include <QSet>
#include <cerrno>

#include "platform/path_separator.h"
#include "textutil/numbered_name.h"

#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace quillon {
namespace {

// Lookups of names whose answer says nothing (no access, a name the file
// system refuses) before the folder is judged by its type instead.
constexpr int kMaxProbes = 8;

struct SplitPath {
    QString folder;  // without trailing separators, but for the root
    QString name;
};

// Repeated separators before the name are dropped from the folder: "a//b" splits into "a" and "b",
// "/x" into the root and "x", and a bare name into "." and itself.
SplitPath Split(const QString& path) {
    const qsizetype slash = path.lastIndexOf(PathSeparator());
    if (slash < 0) return {QStringLiteral("."), path};
    qsizetype end = slash;
    while (end > 0 && path[end - 1] == PathSeparator()) --end;
    return {end == 0 ? PathSeparatorText() : path.left(end), path.mid(slash + 1)};
}

// Avoids a doubled separator when the folder is the root.
QString Join(const QString& folder, const QString& name) {
    return folder.endsWith(PathSeparator()) ? folder + name : folder + PathSeparator() + name;
}

QString Fold(const QString& name) {
    return name.toCaseFolded();
}

// Only ASCII letters: every file system that ignores case folds those, while
// some leave other letters as they are.
QString SwapAsciiCase(const QString& name) {
    QString swapped = name;
    for (QChar& c : swapped) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(u - 32);
        else if (u >= u'A' && u <= u'Z')
            c = QChar(u + 32);
    }
    return swapped;
}

bool TypeIgnoresCase(const QString& folder) {
#ifdef __linux__
    constexpr unsigned long kMsdosMagic = 0x4d44;
    constexpr unsigned long kExfatMagic = 0x2011bab0;
    struct statfs info {};
    // A folder whose file system cannot be queried is treated as one where case counts.
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0) return false;
    const auto type = static_cast<unsigned long>(info.f_type);
    return type == kMsdosMagic || type == kExfatMagic;
#else
    Q_UNUSED(folder);
    return false;
#endif
}

}  // namespace

bool FolderIgnoresCase(const QString& folder, const QStringList& names) {
    // Copies the names into a set once, so each probe below is a hash lookup.
    const QSet<QString> listed(names.begin(), names.end());
    return FolderIgnoresCase(folder, names,
                             [&listed](const QString& name) { return listed.contains(name); });
}

bool FolderIgnoresCase(const QString& folder, const QStringList& sample,
                       const std::function<bool(const QString& name)>& listed) {
    int probes = 0;
    for (const QString& name : sample) {
        const QString swapped = SwapAsciiCase(name);
        // A name without ASCII letters looks the same swapped and cannot test anything.
        if (swapped == name) continue;
        // Two names that differ only in case can only both exist where case
        // counts.
        if (listed(swapped)) return false;
        struct stat info {};
        // The swapped name is not listed, so finding it on disk means the lookup matched the entry
        // in another case.
        if (::lstat(QFile::encodeName(Join(folder, swapped)).constData(), &info) == 0) return true;
        if (errno == ENOENT) return false;
        // Any other error says nothing either way; after kMaxProbes of those, or when no name
        // could be tried, the file system type decides.
        if (++probes >= kMaxProbes) break;
    }
    return TypeIgnoresCase(folder);
}

CaseFoldedNames::Folder* CaseFoldedNames::Held(const QString& folderKey) {
    return folders_.value(folderKey, nullptr);
}

CaseFoldedNames::Folder& CaseFoldedNames::FolderOf(const QString& folderKey) {
    if (Folder* held = Held(folderKey)) return *held;
    auto folder = std::make_unique<Folder>();
    // Several listed names can fold to one key, so entries are counted rather than just marked.
    for (const QString& name : index_.NamesIn(folderKey)) ++folder->names[Fold(name)];
    Folder* raw = folder.get();
    // Folders are owned by storage_, and the map keeps only raw pointers to them.
    storage_.push_back(std::move(folder));
    folders_.insert(folderKey, raw);
    return *raw;
}

QString CaseFoldedNames::FirstFree(const QString& wanted, const QString& vacating) {
    const SplitPath target = Split(wanted);
    Folder& folder = FolderOf(target.folder);
    const QString foldedWanted = Fold(target.name);
    QString foldedVacating;
    if (!vacating.isEmpty()) {
        const SplitPath own = Split(vacating);
        if (own.folder == target.folder) foldedVacating = Fold(own.name);
    }
    // Every variant numbered below takenRun is known to be taken. For example, with "a.txt" and
    // "a(1).txt" present, the scan takes 0, then 1, stops at 2, records 2, and returns "a(2).txt"
    // in the wanted name's own case.
    const qint64 start = folder.takenRun.value(foldedWanted, 0);
    // Below the known run of taken variants only the file's own name can be
    // free.
    if (start > 0 && !foldedVacating.isEmpty()) {
        QString base;
        const qint64 own = NumberedName::Parse(foldedVacating, &base);
        if (base == foldedWanted && own < start)
            return Join(target.folder, NumberedName(target.name).Variant(own));
    }
    const NumberedName foldedNumbered(foldedWanted);
    for (qint64 number = start; number <= NumberedName::kLargest; ++number) {
        const QString folded = foldedNumbered.Variant(number);
        if (folded == foldedVacating || !folder.names.contains(folded)) {
            if (number > 0) folder.takenRun[foldedWanted] = number;
            return Join(target.folder, NumberedName(target.name).Variant(number));
        }
    }
    // Every number up to NumberedName::kLargest is taken.
    return {};
}

void CaseFoldedNames::Moved(const QString& from, const QString& to) {
    const SplitPath source = Split(from);
    if (Folder* folder = Held(source.folder)) {
        const QString folded = Fold(source.name);
        auto entry = folder->names.find(folded);
        // The count drops to zero only when the last entry folding to that key leaves, and the key
        // is then removed.
        if (entry != folder->names.end() && --entry.value() <= 0) folder->names.erase(entry);
        QString base;
        const qint64 number = NumberedName::Parse(folded, &base);
        auto run = folder->takenRun.find(base);
        // The variant that left is free again, so the known-taken run is cut back to its number.
        if (run != folder->takenRun.end() && run.value() > number) run.value() = number;
    }
    const SplitPath target = Split(to);
    // A folder not read yet is skipped; it gets the moved name from the index when first read.
    if (Folder* folder = Held(target.folder)) ++folder->names[Fold(target.name)];
}

}  // namespace quillon
