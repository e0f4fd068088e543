#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "rename/journal/journal_reader.h"

namespace quillon {

// "journal" below the program's writable data folder.
QString DefaultJournalFolder();

// The journals of one folder: naming new ones, listing, choosing the one to
// restore, runs that did not end, and pruning. File names start with the
// time of the run, so names sort oldest first.
class JournalStore {
  public:
    static constexpr int kKept = 50;

    explicit JournalStore(QString folder = DefaultJournalFolder());

    const QString& Folder() const { return folder_; }

    // A fresh name for a run starting now; the folder is made when missing.
    QString NewJournalPath(qint64 timeMs) const;

    // Every readable journal, newest first; one that a running program is
    // still writing is left out.
    QList<JournalSummary> List() const;
    // The newest journal whose names can still be restored.
    std::optional<JournalSummary> LatestRestorable() const;
    // Runs that did not end (the program was killed, the power went) and are
    // neither restored nor settled, newest first.
    QList<JournalSummary> Unfinished() const;

    // Deletes the oldest journals beyond the newest `keep`; journals in use
    // by a running program are neither counted nor touched.
    void Prune(int keep = kKept) const;

    // The user keeps the names of a run that did not end: it ends now, and
    // stays restorable.
    bool Settle(const QString& path, QString* error = nullptr) const;

  private:
    QStringList JournalFiles() const;  // oldest first, in-use ones left out

    QString folder_;
};

}  // namespace quillon
