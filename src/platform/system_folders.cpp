#include "platform/system_folders.h"

#include <QFile>

#ifdef Q_OS_LINUX
#include <sys/statvfs.h>
#include <sys/vfs.h>
#endif

namespace quillon {
namespace {

OpticalTest& OpticalOverride() {
    static OpticalTest test;
    return test;
}

constexpr long kIso9660Magic = 0x9660;
constexpr long kUdfMagic = 0x15013346;

bool RealOpticalTest(const QString& path) {
#ifdef Q_OS_LINUX
    struct statfs info {};
    if (path.isEmpty() || statfs(QFile::encodeName(path).constData(), &info) != 0) return false;
    return info.f_type == kIso9660Magic || info.f_type == kUdfMagic;
#else
    Q_UNUSED(path);
    return false;
#endif
}

}  // namespace

QString GetWindowsDir() {
    return QStringLiteral("/etc");
}
QString GetSystemDir() {
    return QStringLiteral("/usr/bin");
}

bool IsOpticalPath(const QString& path) {
    if (OpticalOverride()) return OpticalOverride()(path);
    return RealOpticalTest(path);
}

void SetOpticalTestForTesting(OpticalTest test) {
    OpticalOverride() = std::move(test);
}

bool IsReadOnlyMountPath(const QString& path) {
#ifdef Q_OS_LINUX
    // The flag covers both a read-only file system and a read-only mount of
    // a writable one, which the file system's own type cannot tell.
    struct statvfs info {};
    if (path.isEmpty() || statvfs(QFile::encodeName(path).constData(), &info) != 0) return false;
    return (info.f_flag & ST_RDONLY) != 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

}  // namespace quillon
