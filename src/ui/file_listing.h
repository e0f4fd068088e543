#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

// The names of the files of a folder that the file list shows for a
// pattern, in the list's order; empty when the folder cannot be read.
QStringList ListMatchingFiles(const QString& folder, const QString& pattern);

}  // namespace quillon
