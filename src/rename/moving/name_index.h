#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "rename/listing/folder_handle.h"
#include "rename/containers/name_set.h"

namespace quillon {

// Every name in a folder (files, folders, links, hidden ones), or nothing
// when the folder cannot be read. Names that are not valid UTF-8 are left
// out: no name a run composes can be one of them.
std::optional<QStringList> ListFolderEntries(const QString& folder);
std::optional<QStringList> ListFolderEntries(const FolderHandle& folder);

// The same, handed one name at a time to `add` rather than gathered in a
// list; false when the folder cannot be read.
bool ReadFolderEntries(const QString& folder, const NameSink& add);

// The names of the folders a run writes into, held in memory: each folder is
// listed once, when first asked about, and then kept up to date with the
// run's own renames. It answers which names are taken and finds the first
// free numbered variant without probing the disk for every earlier number.
// Against a real disk it is only a guide: the no-replace rename stays the
// guard against names that appear behind its back.
class NameIndex {
  public:
    using Lister = std::function<std::optional<QStringList>(const QString& folder)>;
    // Answers for paths in a folder the lister could not read.
    using Fallback = std::function<bool(const QString& path)>;

    // Hands every name of a folder to the sink; false when the folder cannot
    // be read. Nothing is gathered in between.
    using Reader = std::function<bool(const QString& folder, const NameSink& add)>;

    NameIndex(Lister lister, Fallback fallback);
    NameIndex();  // the disk: ReadFolderEntries, falling back to FileExists
    static NameIndex Reading(Reader reader, Fallback fallback);

    bool Taken(const QString& path);
    // Fetches what a look-up of `path` will read into the cache, when its
    // folder is held: for a caller that knows the path a few steps early.
    void Prefetch(const QString& path) const;
    void Add(const QString& path);
    void Remove(const QString& path);

    // The first free variant of `wanted` as UniqueFileName numbers it:
    // wanted, then "name(1).ext", "name(2).ext" and so on. `vacating` is the
    // path of the file being renamed, which counts as free. Empty when every
    // 32-bit number is taken.
    QString FirstFree(const QString& wanted, const QString& vacating = {});

    // For a caller that reads a folder anyway: `read` reads it, handing every
    // name to its sink, and answers whether it read the whole folder. The
    // names go into the index when the folder is not held yet, so it is not
    // read a second time; a folder held already keeps its names (they hold
    // the run's own changes). Answers what `read` answered.
    bool ReadInto(const QString& folder, const std::function<bool(const NameSink& add)>& read);

    // For a caller that has read a whole folder itself: `names` and `more`
    // are all its names. They go into the index, all at once, when the
    // folder is not held yet; a folder held already keeps its names.
    void Hold(const QString& folder, const QStringList& names, const QStringList& more = {});

    // The names currently held for a folder (listing it when needed); at
    // most `most` of them when it is not negative.
    QStringList NamesIn(const QString& folder, qsizetype most = -1);

    // Whether the folder of `path` has been listed (or was given) already.
    bool Holds(const QString& path) const;

    // A change the disk has made: applied to folders already held, while
    // folders not read yet will show it when they are.
    void NoteAdded(const QString& path);
    void NoteRemoved(const QString& path);

  private:
    struct Folder {
        bool listed = false;
        NameSet names;
    };
    Folder* Held(QStringView folderKey) const;
    Folder& FolderOf(QStringView folderKey);
    void Forgotten(const QString& path);
    void Lower(const QString& base, qint64 index);

    Reader reader_;
    Fallback fallback_;
    std::vector<std::unique_ptr<Folder>> storage_;
    QHash<QString, Folder*> folders_;
    // The folder asked about last: runs ask about one folder many times.
    mutable QString lastKey_;
    mutable Folder* last_ = nullptr;
    // The folder last asked for and not held (null when none): a run asks
    // for each file's folder several times, mostly for folders never held.
    mutable QString missedKey_;
    // For a wanted path: how many of its variants (the path itself counting
    // as number 0) are known to be taken in a row, so the next search starts
    // there. Lowered when one of them is removed.
    QHash<QString, qint64> takenRun_;
};

}  // namespace quillon
