#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <QString>
#include <functional>
#include <memory>

#include "rename/journal/journal_format.h"
#include "rename/journal/journal_store.h"
#include "rename/naming/rename_options.h"

namespace quillon {

class JournalWriter;

// The options of a rename run as a journal's header keeps them, in the
// words of the command line.
QString RenameOptionsText(const RenameOptions& options, const QString& pattern);

// The journal of one rename or format run, fed with every file the run
// moves. It is opened before the first rename; a run whose journal cannot
// be opened should not start.
class RunJournal {
  public:
    // `keep`: whether the journal stays after a normal end (the backup box,
    // the command line without --no-journal). A journal that recorded no
    // move never stays.
    RunJournal(const JournalStore& store, journal::Header header, bool keep);
    ~RunJournal();

    bool Ok() const;
    const QString& Error() const { return error_; }
    const QString& Path() const { return path_; }
    quint64 Moves() const;

    // One file done: recorded when it moved (full old and new paths).
    // `listedInode`, when not 0, is the file's inode number as its folder's
    // listing gave it: a rename within one folder keeps the file's inode, so
    // where the file system's listings give the same numbers as its files,
    // the journal takes it and the folder's device rather than asking the
    // file system about every moved file.
    void Record(const QString& oldPath, const QString& finalPath, quint64 listedInode = 0);

    // Makes, ahead of the moves and on any one thread at a time, the record
    // Record would write for a file of `folder` that keeps its folder and
    // takes exactly the wanted name, from its old and new path and its
    // listed inode number; it leaves the record empty where it cannot know
    // it ahead. Empty where the folder's listing gives no file's own inode
    // number, and then every file goes through Record.
    using RecordMaker = std::function<void(const QString& oldPath, const QString& newPath,
                                           quint64 listedInode, QByteArray* record)>;
    RecordMaker MakerFor(const QString& folder) const;
    // The same for any journal, on any thread.
    static RecordMaker MakerOf(const QString& folder);
    // One file done, with the record made for it ahead.
    void RecordMade(QByteArrayView record);

    // The run ended: the trailer is written, the journal is deleted unless
    // kept (or incomplete: then it stays), and old journals are pruned.
    // Answers whether it stays.
    bool Finish();

  private:
    // The folder of `path` (cached from the last call): its device, and
    // whether its listing's inode numbers are its files' own.
    struct FolderFacts {
        dev_t device = 0;
        bool listingInodesHold = false;
    };
    const FolderFacts& FolderOf(const QByteArray& path);
    // The file just moved to `path`, looked up from its open folder: a run
    // moves file after file into one folder, and a lookup of one name there
    // costs a fraction of a walk along the whole path.
    int LookAt(const QByteArray& path, struct stat* info);

    const JournalStore& store_;
    bool keep_;
    QString path_;
    QString error_;
    std::unique_ptr<JournalWriter> writer_;
    journal::Move move_;
    QByteArray lastFolder_;
    FolderFacts lastFolderFacts_;
    QByteArray targetFolder_;
    int targetFolderFd_ = -1;
};

}  // namespace quillon
