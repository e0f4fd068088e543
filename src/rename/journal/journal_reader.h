#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "rename/journal/journal_format.h"

namespace quillon {

// Everything a journal holds, read up to its last whole record: a record cut
// short (the run was killed while writing it, or the power went) and the
// unused tail of a run that did not end are recognised and left out.
struct JournalContents {
    journal::Header header;
    QList<journal::Move> moves;
    std::optional<journal::Finished> finished;  // none: the run did not end
    std::optional<journal::Restored> restored;
    qsizetype validLength = 0;  // bytes up to the end of the last whole record
    bool tornTail = false;      // bytes after that which are not a whole record
};

// Nothing, with a reason, when the file cannot be read or is not a journal.
std::optional<JournalContents> ReadJournal(const QString& path, QString* error = nullptr);

// What a list of journals shows, read cheaply: the header and the records at
// the end (the whole file only for a run that did not end).
struct JournalSummary {
    QString path;
    journal::Header header;
    quint64 moves = 0;
    bool finished = false;
    bool afterInterruption = false;
    bool restored = false;
};

std::optional<JournalSummary> ReadJournalSummary(const QString& path);

}  // namespace quillon
