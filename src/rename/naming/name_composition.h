#pragma once

#include <QString>

#include "rename/naming/rename_options.h"

namespace quillon {

// The new name of a file from its old name (without folder), the options and
// the file's counter text, without trailing dots and spaces. Pure: no disk
// access, no validation of the result (a name that the file system refuses,
// an empty one included, makes that file's rename fail).
QString ComposeNewName(const QString& oldName, const RenameOptions& options,
                       const QString& counterText);

}  // namespace quillon
