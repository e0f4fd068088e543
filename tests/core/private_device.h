#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>

namespace quillon::testing {

// A zero device for a test to point links at. As root it is a device node of
// the test's own inside `folder`: should a writer ever follow a link and
// replace what it finds, it replaces that node and not the machine's
// /dev/zero. Anyone else gets /dev/zero itself, which they cannot replace.
inline QString PrivateZeroDevice(const QString& folder) {
    if (::geteuid() != 0) return QStringLiteral("/dev/zero");
    const QString path = QDir(folder).filePath(QStringLiteral("zero-device"));
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
        return QString();  // no device of our own: the test must not use the real one
    return path;
}

}  // namespace quillon::testing
