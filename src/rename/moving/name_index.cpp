/*
 * Holds in memory the names of each folder a run asks about, read once through reader_ and then
 * kept current by the run's own changes, to answer whether a path is taken and which numbered
 * variant is the first free one. A path splits at its last separator into a folder key and a name.
 * FolderOf reads a folder on first use and files it in storage_ and folders_, and Held finds it
 * again, remembering the last hit and the last miss. An unread folder holds no names and leaves
 * answers to fallback_, while takenRun_ lets repeated searches skip variants known to be taken.
 */
#include "rename/moving/name_index.h"

#include <dirent.h>

#include <QFile>
#include <QStringBuilder>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/path_separator.h"
#include "textutil/numbered_name.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

// Both views point into the path given to Split, so a SplitPath is only usable while that string
// lives.
struct SplitPath {
    QStringView folder;
    QStringView name;
};

// Folder keys carry no trailing separator, except the root itself.
QStringView FolderKey(QStringView folder) {
    while (folder.size() > 1 && folder.endsWith(PathSeparator())) folder.chop(1);
    return folder;
}

// Cuts at the last separator: "/a/b/c.txt" gives "/a/b" and "c.txt", "/c.txt" keeps the root "/"
// as its folder, "/a//c" gives "/a" once FolderKey drops the extra separator, and a path without a
// separator gives an empty folder view and the whole path as its name.
SplitPath Split(const QString& path) {
    const QStringView view(path);
    const qsizetype slash = view.lastIndexOf(PathSeparator());
    if (slash < 0) return {QStringView(), view};
    return {FolderKey(slash == 0 ? view.left(1) : view.left(slash)), view.mid(slash + 1)};
}

}  // namespace

// Answers nothing when the folder cannot be opened; otherwise the handle form below does the
// reading.
std::optional<QStringList> ListFolderEntries(const QString& folder) {
    const FolderHandle handle = FolderHandle::Open(folder);
    if (!handle.IsOpen()) return std::nullopt;
    return ListFolderEntries(handle);
}

std::optional<QStringList> ListFolderEntries(const FolderHandle& folder) {
    FolderReader reader(folder);
    QStringList names;
    // Names DecodeEntryName cannot decode are skipped; a read error, checked after the loop,
    // throws away everything gathered.
    while (const struct dirent* entry = reader.Next()) {
        if (std::optional<QString> name = DecodeEntryName(entry->d_name))
            names.append(std::move(*name));
    }
    if (reader.Error() != 0) return std::nullopt;
    return names;
}

// One scratch string is reused for every ASCII name, so `add` receives a string the next entry
// overwrites and must copy whatever it keeps.
bool ReadFolderEntries(const QString& folder, const NameSink& add) {
    const FolderHandle handle = FolderHandle::Open(folder);
    if (!handle.IsOpen()) return false;
    FolderReader reader(handle);
    QString scratch;
    while (const struct dirent* entry = reader.Next()) {
        const char* bytes = entry->d_name;
        const std::size_t size = std::strlen(bytes);
        // Plain ASCII names, nearly all of them, go in without a string of
        // their own.
        bool ascii = true;
        for (std::size_t i = 0; i < size && ascii; ++i)
            ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
        if (ascii) {
            // A byte below 0x80 is the same UTF-16 code unit, so the bytes are widened in place
            // into the resized scratch.
            scratch.resize(static_cast<qsizetype>(size));
            char16_t* out = reinterpret_cast<char16_t*>(scratch.data());
            for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char16_t>(bytes[i]);
            add(scratch);
        } else if (const std::optional<QString> name = DecodeEntryName(bytes)) {
            add(*name);
        }
    }
    // Names handed to `add` before a read error stay handed; callers such as FolderOf throw them
    // away when this is false.
    return reader.Error() == 0;
}

// Wraps a list-returning lister as a Reader that hands each listed name to the sink. With no
// lister reader_ stays empty, so no folder is ever read, and unless ReadInto or Hold supplies a
// folder, every name not added is answered by the fallback.
NameIndex::NameIndex(Lister lister, Fallback fallback) : fallback_(std::move(fallback)) {
    if (lister) {
        reader_ = [lister = std::move(lister)](const QString& folder, const NameSink& add) {
            const std::optional<QStringList> names = lister(folder);
            if (!names) return false;
            for (const QString& name : *names) add(name);
            return true;
        };
    }
}

// Built with an empty lister and then given the reader directly, so names reach the index without
// a list in between.
NameIndex NameIndex::Reading(Reader reader, Fallback fallback) {
    NameIndex index(Lister(), std::move(fallback));
    index.reader_ = std::move(reader);
    return index;
}

NameIndex::NameIndex()
    : NameIndex(Reading(ReadFolderEntries, [](const QString& p) { return FileExists(p); })) {}

// Tries the cheap answers first: the last folder found, an empty table, and the last folder
// missed; only then builds an owned key for the hash look-up. The isNull test keeps a cleared miss
// from matching the empty key of a path without a separator, since a null and an empty string
// compare equal. Each insertion into folders_ clears missedKey_, so a remembered miss never hides
// a folder added since.
NameIndex::Folder* NameIndex::Held(QStringView key) const {
    if (last_ && key == lastKey_) return last_;
    if (folders_.isEmpty()) return nullptr;
    if (!missedKey_.isNull() && key == missedKey_) return nullptr;
    QString owned = key.toString();
    const auto it = folders_.constFind(owned);
    if (it == folders_.cend()) {
        missedKey_ = std::move(owned);
        return nullptr;
    }
    lastKey_ = it.key();
    last_ = it.value();
    return last_;
}

// An unreadable folder is still filed, with listed false and no names, so it is not read again on
// every question. Folders live behind unique_ptr in storage_, so the pointers in folders_ and
// last_ stay valid as the vector grows.
NameIndex::Folder& NameIndex::FolderOf(QStringView key) {
    if (Folder* held = Held(key)) return *held;
    const QString folderKey = key.toString();
    Folder& folder = *storage_.emplace_back(std::make_unique<Folder>());
    if (reader_) {
        folder.listed =
            reader_(folderKey, [&folder](QStringView name) { folder.names.Insert(name); });
        // A folder read only in part counts as not read at all.
        if (!folder.listed) folder.names = NameSet();
    }
    folders_.insert(folderKey, &folder);
    missedKey_.clear();
    lastKey_ = folderKey;
    last_ = &folder;
    return folder;
}

// For a folder already held `read` still runs, with a sink that drops the names, so the caller's
// own reading happens and its answer is passed on.
bool NameIndex::ReadInto(const QString& folder,
                         const std::function<bool(const NameSink& add)>& read) {
    const QStringView key = FolderKey(folder);
    if (Held(key)) return read([](QStringView) {});
    const QString folderKey = key.toString();
    Folder& held = *storage_.emplace_back(std::make_unique<Folder>());
    held.listed = read([&held](QStringView name) { held.names.Insert(name); });
    if (!held.listed) held.names = NameSet();
    folders_.insert(folderKey, &held);
    missedKey_.clear();
    lastKey_ = folderKey;
    last_ = &held;
    return held.listed;
}

// Marks the folder listed without reading it: the two lists are taken to be the whole folder.
void NameIndex::Hold(const QString& folder, const QStringList& names, const QStringList& more) {
    const QStringView key = FolderKey(folder);
    if (Held(key)) return;
    const QString folderKey = key.toString();
    Folder& held = *storage_.emplace_back(std::make_unique<Folder>());
    held.listed = true;
    held.names.Reserve(names.size() + more.size());
    held.names.InsertMany(names);
    held.names.InsertMany(more);
    folders_.insert(folderKey, &held);
    missedKey_.clear();
    lastKey_ = folderKey;
    last_ = &held;
}

// A held name counts as taken even in an unread folder (one put there by Add); only for other
// names of an unread folder is the fallback asked, with the full path.
bool NameIndex::Taken(const QString& path) {
    const SplitPath split = Split(path);
    const Folder& folder = FolderOf(split.folder);
    if (folder.names.Contains(split.name)) return true;
    return !folder.listed && fallback_ && fallback_(path);
}

// Never reads a folder: for one not held yet there is nothing in memory to fetch.
void NameIndex::Prefetch(const QString& path) const {
    const SplitPath split = Split(path);
    if (const Folder* folder = Held(split.folder)) folder->names.Prefetch(split.name);
}

// When there is a reader, the folder is read first if not held, so the new name joins its real
// names instead of standing alone in an empty set.
void NameIndex::Add(const QString& path) {
    const SplitPath split = Split(path);
    FolderOf(split.folder).names.Insert(split.name);
}

void NameIndex::Remove(const QString& path) {
    const SplitPath split = Split(path);
    FolderOf(split.folder).names.Remove(split.name);
    Forgotten(path);
}

void NameIndex::NoteAdded(const QString& path) {
    // Until a folder is read nothing is held: a run without clashes moves
    // every file past here, and spares the split.
    if (folders_.isEmpty()) return;
    // Unlike Add, never reads a folder: a folder read later lists the disk, change included.
    const SplitPath split = Split(path);
    if (Folder* folder = Held(split.folder)) folder->names.Insert(split.name);
}

void NameIndex::NoteRemoved(const QString& path) {
    if (folders_.isEmpty()) return;
    const SplitPath split = Split(path);
    if (Folder* folder = Held(split.folder)) {
        folder->names.Remove(split.name);
        Forgotten(path);
    }
}

// Drops any run recorded for the path itself as a wanted name, and when NumberedName::Parse reads
// it as variant n of a base, lowers that base's run to n. Example: a run of 4 for "/d/a.txt"
// (a.txt and a(1) to a(3) taken) becomes 2 when "/d/a(2).txt" is removed, so the next search tries
// a(2) first.
void NameIndex::Forgotten(const QString& path) {
    if (takenRun_.isEmpty()) return;
    Lower(path, 0);
    QString base;
    if (const qint64 number = NumberedName::Parse(path, &base)) Lower(base, number);
}

// Only ever lowers a run; lowering to 0 erases the entry, since a run of 0 says nothing is known.
void NameIndex::Lower(const QString& base, qint64 index) {
    auto it = takenRun_.find(base);
    if (it == takenRun_.end() || it.value() <= index) return;
    if (index == 0) {
        takenRun_.erase(it);
    } else {
        it.value() = index;
    }
}

// Starts at the recorded run: with a run of 3 for "/d/a.txt" and "/d/a(1).txt" vacating, Parse
// gives base "/d/a.txt" and 1, which is below 3, so the file keeps its own name without any
// look-up.
QString NameIndex::FirstFree(const QString& wanted, const QString& vacating) {
    const qint64 start = takenRun_.value(wanted, 0);
    // Below the known run of taken variants only the file's own name can be
    // free.
    if (start > 0 && !vacating.isEmpty()) {
        QString base;
        const qint64 own = vacating == wanted ? 0 : NumberedName::Parse(vacating, &base);
        if (vacating == wanted || (base == wanted && own < start)) return vacating;
    }
    const SplitPath split = Split(wanted);
    const Folder& folder = FolderOf(split.folder);
    // Where wanted's name begins; each candidate's name is looked up from this same offset, in the
    // folder of wanted.
    const qsizetype nameStart = wanted.size() - split.name.size();
    // The vacating path always counts as free; names not held are asked of the fallback only in an
    // unread folder.
    const auto taken = [&](const QString& candidate) {
        return candidate != vacating &&
               (folder.names.Contains(QStringView(candidate).mid(nameStart)) ||
                (!folder.listed && fallback_ && fallback_(candidate)));
    };
    // Most wanted names are free: the numbering is worked out only for a
    // clash.
    if (start == 0 && !taken(wanted)) return wanted;
    const NumberedName numbered(wanted);
    // With a run recorded the search resumes there and wanted itself is not looked at again. The
    // number found becomes the new run, as every variant below it is now known taken. Past
    // NumberedName::kLargest the answer is empty.
    for (qint64 number = std::max<qint64>(start, 1); number <= NumberedName::kLargest; ++number) {
        const QString candidate = numbered.Variant(number);
        if (!taken(candidate)) {
            takenRun_[wanted] = number;
            return candidate;
        }
    }
    return {};
}

// Never reads a folder, unlike Taken or NamesIn.
bool NameIndex::Holds(const QString& path) const {
    if (folders_.isEmpty()) return false;
    return Held(Split(path).folder) != nullptr;
}

// Reads the folder when it is not held; a negative `most` gives every held name.
QStringList NameIndex::NamesIn(const QString& folder, qsizetype most) {
    return FolderOf(FolderKey(folder)).names.Names(most);
}

}  // namespace quillon
