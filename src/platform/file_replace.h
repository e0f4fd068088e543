#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace quillon {

// Replaces the contents of a file (creating it when missing) so that a crash,
// a full disk or a write error never leaves a truncated file: the bytes go to
// a new copy beside the file (same folder, unique name), are flushed to disk
// and the copy is then renamed over the file. On failure the old file is
// untouched, no copy is left behind, and the result is false. A symbolic link
// is followed, so the file it points to is replaced. An existing file the
// process may not write to is refused.
bool ReplaceFileContents(const QString& path, QByteArrayView bytes);

// Makes the next writes fail half-way for paths the fault answers true for,
// as a full disk would. Empty removes the fault.
using WriteFault = std::function<bool(const QString& path)>;
void SetWriteFaultForTesting(WriteFault fault);

}  // namespace quillon
