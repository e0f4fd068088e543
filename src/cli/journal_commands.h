#pragma once

#include <memory>

#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "rename/journal/run_journal.h"

namespace quillon::cli {

// The journals of this command: --journal-folder, or journal/ of the
// program's data folder.
JournalStore StoreOf(const CliOptions& options);

// The journal of a run with --apply; nullptr with no journal wanted. A
// journal that cannot be opened is reported and stops the run before it
// starts (*refused).
std::unique_ptr<RunJournal> OpenRunJournal(const CliOptions& options, const JournalStore& store,
                                           const QString& start, const QString& operation,
                                           const QString& optionsText, const Output& output,
                                           bool* refused);

// Ends a run's journal; a journal that could not record every file is
// reported, and the run then counts as failed.
bool CloseRunJournal(RunJournal* journal, const Output& output);

// Tells on standard error that a preview changed nothing, unless the user
// asked for one with --dry-run and knows.
void NotePreview(const CliOptions& options, const Output& output, const QString& action);

// --journals: one line per kept journal, newest first.
ExitStatus ListJournals(const CliOptions& options, const Output& output);

// --undo [JOURNAL]: "NEW -> OLD" per file, newest rename first.
ExitStatus RunUndo(const CliOptions& options, const Output& output);

}  // namespace quillon::cli
