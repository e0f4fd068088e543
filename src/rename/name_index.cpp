/*
 * Keeps in memory the names of each folder asked about, listed once through lister_ and then
 * updated with the run's own changes, to tell which paths are taken and find the first free
 * numbered variant of a wanted path. A path splits at its last separator into a folder key and a
 * name; FolderOf lists a folder on first use and files it, and Held finds it again, remembering
 * the last folder found. ShapeOf, Variant and ParseVariant write and read the "head(n)tail"
 * variants, and takenRun_ lets later searches for one wanted path skip variants known to be taken.
 */
#include "rename/name_index.h"

#include <dirent.h>

#include <QFile>
#include <QStringBuilder>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/path_separator.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

// Views into the path given to Split; valid only while that string lives.
struct SplitPath {
    QStringView folder;
    QStringView name;
};

// Folder keys carry no trailing separator, except the root itself.
QStringView FolderKey(QStringView folder) {
    while (folder.size() > 1 && folder.endsWith(PathSeparator())) folder.chop(1);
    return folder;
}

// "/a/b/c.txt" gives "/a/b" and "c.txt"; "/c.txt" keeps "/" as its folder; with no separator the
// folder view is empty and the whole path is the name.
SplitPath Split(const QString& path) {
    const QStringView view(path);
    const qsizetype slash = view.lastIndexOf(PathSeparator());
    if (slash < 0) return {QStringView(), view};
    return {FolderKey(slash == 0 ? view.left(1) : view.left(slash)), view.mid(slash + 1)};
}

// The variants are numbered exactly as UniqueFileName numbers them.
struct VariantShape {
    QString head;
    QString tail;
};

// Cuts at the last dot inside the name only. "/d/a.tar.gz" gives "/d/a.tar" and ".gz"; "/d.x/a"
// gives the whole path and no tail, as its only dot lies in the folder; "/d/.profile" gives "/d/"
// and ".profile", so its first variant is "/d/(1).profile".
VariantShape ShapeOf(const QString& path) {
    const qsizetype nameStart = path.lastIndexOf(PathSeparator()) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= nameStart) return {path.left(dot), path.mid(dot)};
    return {path, QString()};
}

// Number 0 is wanted itself; "/d/a.txt" with 2 gives "/d/a(2).txt".
QString Variant(const QString& wanted, const VariantShape& shape, qint64 number) {
    if (number == 0) return wanted;
    return shape.head % QLatin1Char('(') % QString::number(number) % QLatin1Char(')') % shape.tail;
}

// Reads "head(n)tail" back into the path it is variant n of; n is written
// without leading zeros. Answers 0 when the path is no numbered variant.
qint64 ParseVariant(const QString& path, QString* base) {
    // Trace: "/d/a(12).txt" has head "/d/a(12)", its "(" at 4 lies in the name, the digits "12"
    // pass, so base becomes "/d/a.txt" and the answer is 12. "(0)", "(07)", "()" and a "(" in the
    // folder part all give 0, as no variant is written that way.
    const VariantShape shape = ShapeOf(path);
    const QString& head = shape.head;
    if (!head.endsWith(QLatin1Char(')'))) return 0;
    const qsizetype open = head.lastIndexOf(QLatin1Char('('));
    const qsizetype nameStart = path.lastIndexOf(PathSeparator()) + 1;
    if (open < nameStart) return 0;
    const QString digits = head.mid(open + 1, head.size() - open - 2);
    if (digits.isEmpty() || digits.startsWith(QLatin1Char('0'))) return 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    }
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    // Numbers above INT_MAX are beyond any that FirstFree writes.
    if (!ok || number > INT_MAX) return 0;
    *base = head.left(open) + shape.tail;
    return number;
}

}  // namespace

std::optional<QStringList> ListFolderEntries(const QString& folder) {
    const FolderHandle handle = FolderHandle::Open(folder);
    if (!handle.IsOpen()) return std::nullopt;
    return ListFolderEntries(handle);
}

std::optional<QStringList> ListFolderEntries(const FolderHandle& folder) {
    FolderReader reader(folder);
    QStringList names;
    // Every entry is kept, decoded with QFile::decodeName.
    while (const struct dirent* entry = reader.Next())
        names.append(QFile::decodeName(entry->d_name));
    if (reader.Error() != 0) return std::nullopt;
    return names;
}

NameIndex::NameIndex(Lister lister, Fallback fallback)
    : lister_(std::move(lister)), fallback_(std::move(fallback)) {}

// The disk: folders listed with ListFolderEntries, unread ones answered by FileExists.
NameIndex::NameIndex()
    : NameIndex([](const QString& folder) { return ListFolderEntries(folder); },
                [](const QString& p) { return FileExists(p); }) {}

// Apart from the last folder found, every look-up builds an owned key for the hash.
NameIndex::Folder* NameIndex::Held(QStringView key) const {
    if (last_ && key == lastKey_) return last_;
    const auto it = folders_.constFind(key.toString());
    if (it == folders_.cend()) return nullptr;
    lastKey_ = it.key();
    last_ = it.value();
    return last_;
}

// An unreadable folder, or any folder when there is no lister, is filed with listed false and no
// names, so it is not asked again and its answers come from the fallback. Folders sit behind
// unique_ptr in storage_, so the pointers kept in folders_ and last_ stay valid.
NameIndex::Folder& NameIndex::FolderOf(QStringView key) {
    if (Folder* held = Held(key)) return *held;
    const QString folderKey = key.toString();
    Folder& folder = *storage_.emplace_back(std::make_unique<Folder>());
    if (const std::optional<QStringList> names = lister_ ? lister_(folderKey) : std::nullopt) {
        folder.listed = true;
        folder.names.reserve(names->size());
        for (const QString& name : *names) folder.names.insert(name);
    }
    folders_.insert(folderKey, &folder);
    lastKey_ = folderKey;
    last_ = &folder;
    return folder;
}

// A held name is taken even in an unread folder; other names there are asked of the fallback.
bool NameIndex::Taken(const QString& path) {
    const SplitPath split = Split(path);
    const Folder& folder = FolderOf(split.folder);
    if (folder.names.contains(split.name.toString())) return true;
    return !folder.listed && fallback_ && fallback_(path);
}

// Lists the folder first when it is not held, so the name joins its real names.
void NameIndex::Add(const QString& path) {
    const SplitPath split = Split(path);
    FolderOf(split.folder).names.insert(split.name.toString());
}

void NameIndex::Remove(const QString& path) {
    const SplitPath split = Split(path);
    FolderOf(split.folder).names.remove(split.name.toString());
    Forgotten(path);
}

// Only folders already held change; one listed later shows the change from the disk.
void NameIndex::NoteAdded(const QString& path) {
    const SplitPath split = Split(path);
    if (Folder* folder = Held(split.folder)) folder->names.insert(split.name.toString());
}

void NameIndex::NoteRemoved(const QString& path) {
    const SplitPath split = Split(path);
    if (Folder* folder = Held(split.folder)) {
        folder->names.remove(split.name.toString());
        Forgotten(path);
    }
}

// Drops any run recorded for the path itself as a wanted name, and when ParseVariant reads it as
// variant n of a base, lowers that base's run to n: a run of 4 for "/d/a.txt" becomes 2 when
// "/d/a(2).txt" goes, so the next search tries a(2) first.
void NameIndex::Forgotten(const QString& path) {
    if (takenRun_.isEmpty()) return;
    Lower(path, 0);
    QString base;
    if (const qint64 number = ParseVariant(path, &base)) Lower(base, number);
}

// Only lowers; lowering to 0 erases the entry.
void NameIndex::Lower(const QString& base, qint64 index) {
    auto it = takenRun_.find(base);
    if (it == takenRun_.end() || it.value() <= index) return;
    if (index == 0) {
        takenRun_.erase(it);
    } else {
        it.value() = index;
    }
}

// With a run of 3 for "/d/a.txt" and "/d/a(1).txt" vacating, ParseVariant gives base "/d/a.txt"
// and 1, below 3, so the file keeps its own name with no look-up.
QString NameIndex::FirstFree(const QString& wanted, const QString& vacating) {
    const qint64 start = takenRun_.value(wanted, 0);
    // Below the known run of taken variants only the file's own name can be
    // free.
    if (start > 0 && !vacating.isEmpty()) {
        QString base;
        const qint64 own = vacating == wanted ? 0 : ParseVariant(vacating, &base);
        if (vacating == wanted || (base == wanted && own < start)) return vacating;
    }
    const SplitPath split = Split(wanted);
    const Folder& folder = FolderOf(split.folder);
    const qsizetype nameStart = wanted.size() - split.name.size();
    const VariantShape shape = ShapeOf(wanted);
    // Starts at the run (0 being wanted itself) and goes up to INT_MAX; the vacating path counts
    // as free, and the fallback is asked only in an unread folder. A number above 0 becomes the
    // new run, as every variant below it is known taken.
    for (qint64 number = start; number <= INT_MAX; ++number) {
        const QString candidate = Variant(wanted, shape, number);
        const bool taken =
            candidate != vacating && (folder.names.contains(candidate.mid(nameStart)) ||
                                      (!folder.listed && fallback_ && fallback_(candidate)));
        if (!taken) {
            if (number > 0) takenRun_[wanted] = number;
            return candidate;
        }
    }
    return {};
}

// Never lists a folder.
bool NameIndex::Holds(const QString& path) const {
    if (folders_.isEmpty()) return false;
    return Held(Split(path).folder) != nullptr;
}

// Lists the folder when needed; the names come in the order the held set iterates.
QStringList NameIndex::NamesIn(const QString& folder) {
    const Folder& held = FolderOf(FolderKey(folder));
    return QStringList(held.names.begin(), held.names.end());
}

}  // namespace quillon
