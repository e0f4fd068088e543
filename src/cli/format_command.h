#pragma once

#include "cli/cli_options.h"
#include "cli/cli_run.h"

namespace quillon::cli {

// Applies formatting operation `options.format` (0 to 11, as in the window's
// operation list) to the files of the folder or tree, or, for a dry run,
// prints what it would do. One line per file; a missing pinyin table is
// reported on `err` once for every file that meets it.
ExitStatus RunFormat(const CliOptions& options, const Output& output);

// Whether any option of the prefix/suffix rename was set away from its
// default: they mean nothing to a format run.
bool UsesRenameOnlyOptions(const CliOptions& options);

}  // namespace quillon::cli
