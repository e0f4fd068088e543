#pragma once

#include <QString>

#include "platform/user_host.h"
#include "rename/engine/rename_run.h"

namespace quillon {

// After a run from a read-only medium the file list still shows the
// unchanged originals, which looks as if nothing happened. This says how
// many renamed files went into which folder and asks whether to open it.
// Answers the folder to open, or an empty text when there is nothing to
// tell (a run in place, or no file placed) or the user said No.
QString AskToOpenOutputFolder(const RunReport& report, UserHost& user,
                              const MessageLookup& messages);

}  // namespace quillon
