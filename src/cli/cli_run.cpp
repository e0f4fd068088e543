/*
 * Runs the prefix/suffix rename from the command line. RunRename resolves the start and output
 * folders against the current directory, refuses unusable folders through RefusalOf, opens the
 * journal, then hands an EngineRequest to RunEngine. CliEvents forwards each file outcome and
 * folder trouble to a QueuedOutput, so everything after the engine starts is written in order by
 * one writing thread. EscapedBytes and ReportSkipped turn names that are not valid UTF-8 into
 * printable lines. The exit status reflects failures, empty listings and plans that change
 * nothing.
 */
#include "cli/cli_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "cli/journal_commands.h"
#include "cli/queued_output.h"
#include "rename/engine/rename_files.h"
#include "rename/engine/run_engine.h"
#include "rename/engine/run_refusal.h"
#include "rename/journal/run_journal.h"
#include "rename/listing/file_filter.h"
#include "textutil/path_functions.h"
#include "textutil/text_functions.h"

namespace quillon::cli {
namespace {

// The run's files and folder troubles as lines, through the writing thread.
class CliEvents final : public EngineEvents {
  public:
    // root_ is a reference, not a copy, so the string passed in must outlive these events, as
    // RunRename's local root does.
    CliEvents(QueuedOutput& lines, const QString& root) : lines_(lines), root_(root) {}
    void File(const FileOutcome& file) override { lines_.File(file); }
    void FolderUnreadable(const QString& folder, const QString& error) override {
        lines_.Queued().err(QStringLiteral("cannot read folder %1: %2").arg(folder, error));
    }
    void FolderReplaced(const QString& folder) override {
        lines_.Queued().err(
            QStringLiteral("folder %1 was replaced during the run; left alone").arg(folder));
    }
    void NamesSkipped(const QString& folder, const QByteArrayList& names) override {
        ReportSkipped(lines_.Queued(), root_, folder, names);
    }

  private:
    QueuedOutput& lines_;
    const QString& root_;
};

}  // namespace

QString NothingListedNotice(const QString& pattern) {
    const QString shown = EscapeControlCharacters(pattern);
    // An empty FilePattern gets its own notice because no file could ever match it; otherwise the
    // pattern was usable but found nothing.
    if (FilePattern(pattern).IsEmpty())
        return QStringLiteral("the pattern \"%1\" names no file type: no file listed").arg(shown);
    return QStringLiteral("no file matches the pattern \"%1\"").arg(shown);
}

QString EscapedBytes(const QByteArray& bytes) {
    QString text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Every printable ASCII byte but the backslash stays as it is, so each backslash in the
        // result begins an escape; the bytes a, tab, b become a\x09b.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            text += QLatin1Char(c);
        } else {
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        }
    }
    return text;
}

void ReportSkipped(const Output& output, const QString& root, const QString& folder,
                   const QByteArrayList& skipped) {
    // The folder's path after AddBackslash, minus root, in native bytes, goes before each raw
    // name; for the start folder itself this prefix is empty and only the name shows.
    const QByteArray prefix = QFile::encodeName(AddBackslash(folder).mid(root.size()));
    for (const QByteArray& name : skipped) {
        output.err(QStringLiteral("skipped %1: the name is not valid UTF-8")
                       .arg(EscapedBytes(prefix + name)));
    }
}

QString RefusalOf(const QString& folder, const QString& outputFolder) {
    // The last field tells RunRefusal whether an output folder was given, which decides whether a
    // read-only medium is refused.
    const Refusal refusal =
        RunRefusal({RunKind::Rename, folder, QString(), !outputFolder.isEmpty()});
    switch (refusal.kind) {
        case RefusalKind::SystemFolder:
            return QStringLiteral("refusing to rename files in the system folder %1")
                .arg(refusal.systemFolder);
        case RefusalKind::ReadOnlyMedium:
            return QStringLiteral(
                       "%1 is on a read-only medium, where files cannot be renamed in place; "
                       "give --output DIR to put the renamed files into a mirror of its tree "
                       "below DIR")
                .arg(folder);
        case RefusalKind::MediumGone:
        case RefusalKind::OpticalMedium:
            return QStringLiteral("refusing to rename files on this medium: %1").arg(folder);
        case RefusalKind::None:
            break;
    }
    return {};
}

ExitStatus RunRename(const CliOptions& options, const Output& output) {
    const QString start = QDir::cleanPath(QDir::current().absoluteFilePath(options.folder));
    if (!QFileInfo(start).isDir()) {
        output.err(QStringLiteral("not a folder: %1").arg(options.folder));
        return kRefused;
    }
    const QString outputRoot =
        options.output.isEmpty()
            ? QString()
            : QDir::cleanPath(QDir::current().absoluteFilePath(options.output));
    // An output folder that does not exist yet is accepted; only an existing path that is not a
    // folder is refused.
    if (!outputRoot.isEmpty() && QFileInfo::exists(outputRoot) && !QFileInfo(outputRoot).isDir()) {
        output.err(QStringLiteral("--output: not a folder: %1").arg(options.output));
        return kRefused;
    }
    // Refusals are checked before the journal is opened, so a refused run writes no journal.
    if (const QString refusal = RefusalOf(start, outputRoot); !refusal.isEmpty()) {
        output.err(refusal);
        return kRefused;
    }

    const JournalStore store = StoreOf(options);
    bool refused = false;
    const std::unique_ptr<RunJournal> journal =
        OpenRunJournal(options, store, start, QStringLiteral("rename"),
                       RenameOptionsText(options.rename, options.pattern), output, &refused);
    // Failure is signalled by refused, not by a null journal, which is also null for dry runs and
    // for --no-journal.
    if (refused) return kRefused;

    EngineRequest request;
    request.start = start;
    request.pattern = options.pattern;
    request.options = options.rename;
    request.hiddenFolders = options.hiddenFolders;
    request.outputRoot = outputRoot;
    request.apply = options.apply;
    request.sideBySide = true;
    // The engine's failure question gets a fixed answer: Yes goes on after a failed rename, No
    // stops, as --on-error says.
    FixedAnswerHost host(options.onError == OnError::Continue ? Answer::Yes : Answer::No);
    const QString root = AddBackslash(start);
    // From here on every line and message goes through the writing thread,
    // in the order given.
    QueuedOutput lines(output, root);
    CliEvents events(lines, root);
    const EngineResult result = RunEngine(request, host, events, journal.get());

    const Output& queued = lines.Queued();
    bool anyFailed = result.failures > 0;
    if (result.walkFailed) {
        queued.err(QStringLiteral("nothing renamed: %1").arg(result.walkError));
        anyFailed = true;
    } else if (result.listed == 0 && !anyFailed) {
        queued.err(NothingListedNotice(options.pattern));
    }
    // The journal is closed before the status is chosen, so it is finished on every path below; a
    // failed close counts as a failure.
    if (!CloseRunJournal(journal.get(), queued)) anyFailed = true;
    // Decided by the plan, not by the options: every listed file keeps its
    // name, so the options given change nothing here.
    if (result.listed > 0 && result.changed == 0 && !anyFailed) {
        queued.err(
            QStringLiteral("nothing to change: the options give every listed file its "
                           "own name"));
        // This exit comes before NotePreview, so no preview notice follows it.
        return kRefused;
    }
    NotePreview(options, queued, QStringLiteral("rename"));
    return anyFailed ? kSomeFailed : kAllRenamed;
}

}  // namespace quillon::cli
