/*
 * Runs a formatting operation from the command line. RunFormat checks the folder, sets up a
 * FolderSimulation's mover for dry runs, opens a journal when applying, and calls RunFormatName
 * with a CliHost that answers questions without a user. Each file's outcome passes through
 * services.onFile, which records successful renames in the journal and prints one escaped line.
 * UsesRenameOnlyOptions lets callers spot options that only the prefix/suffix rename uses.
 */
#include "cli/format_command.h"

#include <QDir>
#include <QFileInfo>
#include <QStringBuilder>
#include <memory>

#include "cli/journal_commands.h"
#include "cli/queued_output.h"
#include "format/format_run.h"
#include "platform/user_host.h"
#include "rename/engine/run_refusal.h"
#include "rename/moving/file_mover.h"
#include "rename/moving/folder_simulation.h"
#include "textutil/path_functions.h"
#include "textutil/text_functions.h"

namespace quillon::cli {
namespace {

// Nobody watches: a failed rename goes on or stops as --on-error says, and
// notices (the missing pinyin table) go to standard error on one line.
class CliHost : public UserHost {
  public:
    CliHost(const Output& output, OnError onError, const RunJournal* journal)
        : output_(output), onError_(onError), journal_(journal) {}

    // An Ok-only box is a notice, printed on one line with CRLF turned into spaces; any other
    // buttons are the failure question, answered Yes or No from --on-error.
    Answer Ask(const QString&, const QString& text, Buttons buttons, Icon) override {
        if (buttons == Buttons::Ok) {
            QString line = text;
            line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            output_.err(line);
            return Answer::Ok;
        }
        return onError_ == OnError::Continue ? Answer::Yes : Answer::No;
    }
    void ProcessEvents() override {}
    // A journal that can no longer record what the run does ends the run.
    bool StopRequested() const override { return journal_ != nullptr && !journal_->Ok(); }

  private:
    const Output& output_;
    OnError onError_;
    const RunJournal* journal_;
};

// Three shapes, tried in order: an empty wantedPath means the file keeps its name, ok gives old ->
// final, otherwise old -> the attempted path plus the error; paths are shown relative to root.
QString UnescapedLine(const QString& root, const FormatFileOutcome& file) {
    const QStringView old = RelativePath(root, file.oldPath);
    if (file.wantedPath.isEmpty()) return old % QLatin1String(": left alone");
    if (file.ok) return old % QLatin1String(" -> ") % RelativePath(root, file.finalPath);
    return old % QLatin1String(" -> ") % RelativePath(root, file.failedPath) %
           QLatin1String(": failed: ") % file.error;
}

// Names may hold line breaks and tabs; escaped, every file stays one line.
QString Line(const QString& root, const FormatFileOutcome& file) {
    // The escaping comes after the whole line is composed, so both names and the error text are
    // covered.
    return EscapeControlCharacters(UnescapedLine(root, file));
}

}  // namespace

bool UsesRenameOnlyOptions(const CliOptions& options) {
    // A default-constructed RenameOptions is the reference; subfolders is not compared, since
    // RunFormat uses it.
    const RenameOptions defaults;
    const RenameOptions& given = options.rename;
    return given.what != defaults.what || given.prefixMode != defaults.prefixMode ||
           given.suffixMode != defaults.suffixMode || given.newPrefix != defaults.newPrefix ||
           given.newSuffix != defaults.newSuffix || given.incrementText != defaults.incrementText ||
           given.noCounter != defaults.noCounter || !options.output.isEmpty();
}

ExitStatus RunFormat(const CliOptions& options, const Output& output) {
    const QString start = QDir::cleanPath(QDir::current().absoluteFilePath(options.folder));
    if (!QFileInfo(start).isDir()) {
        output.err(QStringLiteral("not a folder: %1").arg(options.folder));
        return kRefused;
    }
    // A format run refuses an optical medium only; the system folders are
    // the rename run's concern.
    if (RunRefusal({RunKind::Format, start})) {
        output.err(QStringLiteral("refusing to rename files on an optical medium: %1").arg(start));
        return kRefused;
    }

    std::unique_ptr<FolderSimulation> simulation;
    FormatRunServices services;
    // Optical media were already refused above, so isOptical answers false for every path.
    services.isOptical = [](const QString&) { return false; };
    // With --apply services.mover is left unset here; without it, renames happen only inside the
    // simulation.
    if (!options.apply) {
        simulation = std::make_unique<FolderSimulation>();
        services.mover = &simulation->Mover();
    }
    const JournalStore store = StoreOf(options);
    bool refused = false;
    // The journal header stores the pattern and --subfolders as the options, and "format N" as the
    // operation.
    QString optionsText = QStringLiteral("--pattern \"%1\"").arg(options.pattern);
    if (options.rename.subfolders) optionsText += QStringLiteral(" --subfolders");
    const std::unique_ptr<RunJournal> journal =
        OpenRunJournal(options, store, start, QStringLiteral("format %1").arg(options.format),
                       optionsText, output, &refused);
    if (refused) return kRefused;
    const QString root = AddBackslash(start);
    // Only successful renames are recorded, and each is recorded before its line is printed.
    services.onFile = [&](const FormatFileOutcome& file) {
        if (journal && file.ok) journal->Record(file.oldPath, file.finalPath);
        output.out(Line(root, file));
    };

    FormatRunOptions run;
    run.operationIndex = options.format;
    run.folder = start;
    run.pattern = options.pattern;
    run.includeSubfolders = options.rename.subfolders;
    run.hiddenFolders = options.hiddenFolders;

    CliHost host(output, options.onError, journal.get());
    const FormatRunResult result = RunFormatName(run, services, host);
    // The journal is closed before the walk check, so it is finished even when the walk failed.
    const bool journalWhole = CloseRunJournal(journal.get(), output);
    if (result.outcome == FormatRunResult::Outcome::WalkFailed) {
        output.err(QStringLiteral("nothing renamed: %1").arg(result.walkError));
        // A walk failure exits with kSomeFailed and without the preview notice.
        return kSomeFailed;
    }
    if (result.renamed + result.leftAlone + result.failed == 0)
        output.err(NothingListedNotice(result.pattern.isEmpty() ? run.pattern : result.pattern));
    NotePreview(options, output, QStringLiteral("rename"));
    // A journal that did not close whole makes the run count as failed.
    return result.failed > 0 || !journalWhole ? kSomeFailed : kAllRenamed;
}

}  // namespace quillon::cli
