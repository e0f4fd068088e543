#pragma once

#include <QString>
#include <functional>

#include "rename/moving/file_system_calls.h"
#include "rename/journal/journal_format.h"

namespace quillon {

// What became of one file of a restore.
enum class RestoreOutcome {
    Restored,         // back under its old name
    CopyRemoved,      // a copy from a read-only medium removed; its original is in place
    AlreadyBack,      // it had its old name already (a restore cut short, a rename by hand)
    Missing,          // nothing is at its recorded new place any more
    Replaced,         // another file is at its recorded new place
    OldNameTaken,     // another file has its old name
    OriginalChanged,  // a copy stays: its original is gone, unreadable or of another size
    Failed,           // the system refused (the detail says why)
};

struct RestoreItem {
    QString from;  // the name the run gave
    QString to;    // the name before the run
    bool copy = false;
    RestoreOutcome outcome = RestoreOutcome::Restored;
    QString detail;  // the system's reason for Failed

    bool ok() const {
        return outcome == RestoreOutcome::Restored || outcome == RestoreOutcome::CopyRemoved ||
               outcome == RestoreOutcome::AlreadyBack;
    }
};

struct RestoreReport {
    enum class End {
        Done,             // every file was taken (some may have been left alone)
        Stopped,          // stopped from outside; not marked restored
        AlreadyRestored,  // the journal was restored before; nothing done
        Unreadable,       // not a journal, or it cannot be read or marked
        InUse,            // a running program is still writing it
    };
    End end = End::Done;
    QString error;
    journal::Header header;
    int moves = 0;
    int restored = 0;   // back, removed copies and files already back
    int leftAlone = 0;  // every other file, each reported with why
    // The run did not end: the one file it was renaming at that moment may
    // be missing from the journal.
    bool interrupted = false;
};

struct RestoreOptions {
    bool apply = false;                              // false: only work out what a restore would do
    FileSystemCalls* calls = nullptr;                // nullptr: the real calls
    std::function<void(const RestoreItem&)> onItem;  // told of every file, in restore order
    std::function<bool()> stopRequested;
};

// Restores the names of a journal's run, newest move first. A file goes back
// only when the file now at its recorded new place is the same file (device
// and inode) and its old name is free; nothing is ever overwritten. A copy
// made from a read-only medium is removed only when it is still the same file
// and its original is readable at its old place with the recorded size. An
// applied restore marks the journal, which is never applied again.
RestoreReport RestoreJournal(const QString& journalPath, const RestoreOptions& options);

// Why a file was left alone, in words for the command line.
QString RestoreOutcomeText(const RestoreItem& item);

}  // namespace quillon
