/*
 * Commands and helpers around run journals. StoreOf picks the journal folder, OpenRunJournal and
 * CloseRunJournal bracket a run that applies its renames, and NotePreview reminds the user when
 * nothing was applied. ListJournals prints one line per journal in the store. RunUndo finds a
 * journal and restores its names, sending every pair through a QueuedOutput so lines are written
 * in order beside the restore's renames.
 */
#include "cli/journal_commands.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "cli/queued_output.h"
#include "rename/journal/journal_restore.h"
#include "textutil/path_functions.h"

namespace quillon::cli {
namespace {

QString TimeText(qint64 timeMs) {
    // Milliseconds since the epoch, shown in local time to the second.
    return QDateTime::fromMSecsSinceEpoch(timeMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString StateText(const JournalSummary& summary) {
    // Checked in this order: restored wins over every other state, and an unfinished run is "did
    // not end" whatever else holds.
    if (summary.restored) return QStringLiteral("restored");
    if (!summary.finished) return QStringLiteral("did not end");
    if (summary.afterInterruption) return QStringLiteral("did not end, names kept");
    return QStringLiteral("ended");
}

// A path, or the name of a journal in the store.
QString FindJournal(const QString& given, const JournalStore& store) {
    // An existing path wins, then a name inside the store's folder; otherwise the text comes back
    // unchanged and RestoreJournal gets it as given.
    if (QFileInfo::exists(given)) return given;
    const QString inStore = store.Folder() + QLatin1Char('/') + given;
    return QFileInfo::exists(inStore) ? inStore : given;
}

}  // namespace

JournalStore StoreOf(const CliOptions& options) {
    // An empty --journal-folder keeps the store's default folder.
    return options.journalFolder.isEmpty() ? JournalStore() : JournalStore(options.journalFolder);
}

std::unique_ptr<RunJournal> OpenRunJournal(const CliOptions& options, const JournalStore& store,
                                           const QString& start, const QString& operation,
                                           const QString& optionsText, const Output& output,
                                           bool* refused) {
    *refused = false;
    // A dry run or --no-journal yields no journal and no refusal, so callers tell these apart from
    // a failed open only through *refused.
    if (!options.apply || options.noJournal) return nullptr;
    journal::Header header;
    header.startFolder = QFile::encodeName(start);
    header.operation = operation;
    header.options = optionsText;
    // Callers open the journal before any rename, so a journal that cannot be written ends the run
    // before anything changes.
    auto journal = std::make_unique<RunJournal>(store, header, /*keep=*/true);
    if (!journal->Ok()) {
        output.err(QStringLiteral("nothing renamed: cannot write the journal %1: %2 "
                                  "(--no-journal renames without one)")
                       .arg(journal->Path(), journal->Error()));
        *refused = true;
        return nullptr;
    }
    return journal;
}

bool CloseRunJournal(RunJournal* journal, const Output& output) {
    if (journal == nullptr) return true;
    // Finish runs first; any error left afterwards, including one met during the run, makes the
    // result false.
    journal->Finish();
    if (journal->Error().isEmpty()) return true;
    output.err(QStringLiteral("the journal %1 misses files renamed after this failure: %2")
                   .arg(journal->Path(), journal->Error()));
    return false;
}

void NotePreview(const CliOptions& options, const Output& output, const QString& action) {
    // An explicit --dry-run silences the notice; only the default preview is pointed out.
    if (options.apply || options.dryRun) return;
    output.err(QStringLiteral("preview only, nothing was changed: add --apply to %1").arg(action));
}

ExitStatus ListJournals(const CliOptions& options, const Output& output) {
    const QList<JournalSummary> journals = StoreOf(options).List();
    if (journals.isEmpty()) {
        output.err(QStringLiteral("no journals in %1").arg(StoreOf(options).Folder()));
        // An empty store is not a failure.
        return kAllRenamed;
    }
    for (const JournalSummary& summary : journals) {
        // The first arg fills %1 and %2, the move count %3, and the last call %4 to %7.
        output.out(QStringLiteral("%1  %2  %3 files  %4  %5  %6 %7")
                       .arg(QFileInfo(summary.path).fileName(), TimeText(summary.header.timeMs))
                       .arg(summary.moves)
                       .arg(StateText(summary), QFile::decodeName(summary.header.startFolder),
                            summary.header.operation, summary.header.options));
    }
    return kAllRenamed;
}

ExitStatus RunUndo(const CliOptions& options, const Output& output) {
    const JournalStore store = StoreOf(options);
    QString path;
    if (!options.undoJournal.isEmpty()) {
        path = FindJournal(options.undoJournal, store);
    } else if (const std::optional<JournalSummary> latest = store.LatestRestorable()) {
        path = latest->path;
    } else {
        output.err(QStringLiteral("no journal to restore in %1").arg(store.Folder()));
        return kRefused;
    }

    // An unreadable summary leaves root empty; the restore still runs on the path.
    const QString root = [&] {
        const std::optional<JournalSummary> summary = ReadJournalSummary(path);
        return summary ? AddBackslash(QFile::decodeName(summary->header.startFolder)) : QString();
    }();
    // Every line and message through the writing thread from here on, in
    // the order given: the lines are composed and written beside the
    // restore's renames.
    QueuedOutput lines(output, root);
    const Output& queued = lines.Queued();
    RestoreOptions restore;
    restore.apply = options.apply;
    restore.onItem = [&](const RestoreItem& item) {
        QString note;
        // Already-restored files and removed copies get a note without "left alone"; any other
        // outcome that is not ok is marked left alone.
        if (item.outcome == RestoreOutcome::AlreadyBack ||
            item.outcome == RestoreOutcome::CopyRemoved) {
            note = QStringLiteral(": ") + RestoreOutcomeText(item);
        } else if (!item.ok()) {
            note = QStringLiteral(": left alone: ") + RestoreOutcomeText(item);
        }
        lines.Pair(item.from, item.to, std::move(note));
    };
    const RestoreReport report = RestoreJournal(path, restore);
    // Done and Stopped both count as a finished report; any other end exits kRefused before the
    // interruption warning.
    if (report.end != RestoreReport::End::Done && report.end != RestoreReport::End::Stopped) {
        queued.err(QStringLiteral("%1: %2").arg(path, report.error));
        return kRefused;
    }
    if (report.interrupted) {
        queued.err(
            QStringLiteral("the run did not end: the file it was renaming when it "
                           "stopped may be missing from the journal"));
    }
    NotePreview(options, queued, QStringLiteral("restore the names"));
    // Any item left alone makes the exit status kSomeFailed.
    return report.leftAlone > 0 ? kSomeFailed : kAllRenamed;
}

}  // namespace quillon::cli
