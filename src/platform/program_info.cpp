#include "platform/program_info.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quillon {
namespace {

QString& ProgramFolderOverride() {
    static QString folder;
    return folder;
}

QString RunningExecutablePath() {
#ifdef Q_OS_LINUX
    // Works before (and without) a QCoreApplication exists.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString target = self.canonicalFilePath();
    if (!target.isEmpty()) return target;
#endif
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationFilePath();
    return {};
}

}  // namespace

QString ProgramFolder() {
    if (!ProgramFolderOverride().isEmpty()) return ProgramFolderOverride();
    const QString exe = RunningExecutablePath();
    if (exe.isEmpty()) return QStringLiteral(".");
    return QFileInfo(exe).canonicalPath();
}

QString ProgramBaseName() {
    return QStringLiteral("quillon");
}

QString ApplicationTitle() {
    return QStringLiteral("Quillon");
}

void SetProgramFolderForTesting(const QString& folder) {
    ProgramFolderOverride() = folder;
}

}  // namespace quillon
