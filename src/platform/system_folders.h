#pragma once

#include <QString>
#include <functional>

namespace quillon {

// The folders a rename run refuses to start in: the counterparts of the
// Windows folder and the system folder. Compared exactly, as texts.
QString GetWindowsDir();  // "/etc"
QString GetSystemDir();   // "/usr/bin"

// Whether a path lies on a read-only optical medium (ISO 9660 or UDF), the
// counterpart of a drive answering "CD-ROM". Replaceable for tests, since
// such media cannot be mounted everywhere.
bool IsOpticalPath(const QString& path);
using OpticalTest = std::function<bool(const QString& path)>;
void SetOpticalTestForTesting(OpticalTest test);  // empty restores the real one

// Whether the path lies on a file system mounted read-only: a
// write-protected card, a read-only share or image, a read-only bind mount.
bool IsReadOnlyMountPath(const QString& path);

}  // namespace quillon
