#include "platform/data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "platform/program_info.h"
#include "platform/system_folders.h"

namespace quillon {
namespace {

FolderWritableTest& WritableOverride() {
    static FolderWritableTest test;
    return test;
}

bool RealFolderWritableTest(const QString& folder) {
    if (folder.isEmpty() || IsOpticalPath(folder)) return false;
#ifdef Q_OS_UNIX
    // access() also answers EROFS for a read-only mount, which permission
    // bits alone would not show.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
#else
    return QFileInfo(folder).isWritable();
#endif
}

}  // namespace

bool IsFolderWritable(const QString& folder) {
    if (WritableOverride()) return WritableOverride()(folder);
    return RealFolderWritableTest(folder);
}

void SetFolderWritableTestForTesting(FolderWritableTest test) {
    WritableOverride() = std::move(test);
}

QString UserDataFolder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG base-directory rules say a relative value is to be ignored.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + "/.config";
    return QDir::cleanPath(base + QLatin1Char('/') + ProductFolderName());
}

QString PinyinTableFileName() {
    return QStringLiteral("VuDadoz.dat");
}

QString ReadOnlyDataFolder() {
    const QString program = ProgramFolder();
    if (QFileInfo(program + QLatin1Char('/') + PinyinTableFileName()).isFile()) return program;
    const QString shared =
        QDir::cleanPath(program + QStringLiteral("/../share/") + ProductFolderName());
    if (QFileInfo(shared).isDir()) return shared;
    return program;
}

QString StartFolder() {
    return RunsInstalled() ? QDir::homePath() : ProgramFolder();
}

bool RunsInstalled() {
    return ReadOnlyDataFolder() != ProgramFolder();
}

QString WritableDataFolder() {
    const QString program = ProgramFolder();
    // An installed program never writes beside itself, even where it could
    // (run by root, or installed into a folder of the user's own).
    if (!RunsInstalled() && IsFolderWritable(program)) return program;
    const QString user = UserDataFolder();
    // A failure shows later as a failed write, which every writer reports.
    QDir().mkpath(user);
    return user;
}

}  // namespace quillon
