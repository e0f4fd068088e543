/*
 * Answers where the running program lives, what it is called, its fixed product names and its
 * version text. The folder and the base name each come from a function-local override first, which
 * tests set and empty text clears.
 */
#include "platform/program_info.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace quillon {
namespace {

QString& ProgramFolderOverride() {
    static QString folder;
    return folder;
}

QString& ProgramBaseNameOverride() {
    static QString name;
    return name;
}

}  // namespace

QString ProgramFilePath() {
#ifdef Q_OS_LINUX
    // Works before (and without) a QCoreApplication exists.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    // On Linux the /proc link resolves to the real executable even when the program was started
    // through a symbolic link.
    const QString target = self.canonicalFilePath();
    if (!target.isEmpty()) return target;
#endif
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationFilePath();
    return {};
}

QString ProgramFolder() {
    if (!ProgramFolderOverride().isEmpty()) return ProgramFolderOverride();
    const QString exe = ProgramFilePath();
    // With no executable path at all, the answer is the current folder.
    if (exe.isEmpty()) return QStringLiteral(".");
    return QFileInfo(exe).canonicalPath();
}

// completeBaseName drops only the last suffix, so "renamer.tar.gz" gives "renamer.tar".
QString ProgramBaseNameOf(const QString& executablePath) {
    return QFileInfo(executablePath).completeBaseName();
}

QString ProductFolderName() {
    return QStringLiteral("quillon");
}

QString ProgramBaseName() {
    if (!ProgramBaseNameOverride().isEmpty()) return ProgramBaseNameOverride();
    const QString name = ProgramBaseNameOf(ProgramFilePath());
    // Only an executable that cannot be found at all falls back to the
    // name the program ships under.
    return name.isEmpty() ? QStringLiteral("quillon") : name;
}

void SetProgramBaseNameForTesting(const QString& name) {
    ProgramBaseNameOverride() = name;
}

QString ApplicationTitle() {
    return QStringLiteral("Quillon");
}

void SetProgramFolderForTesting(const QString& folder) {
    ProgramFolderOverride() = folder;
}

// Each dot-separated part is trimmed and read as unsigned, and a missing or non-numeric part gives
// 0. So "1.3.45" gives "V 1.3  Build 45", and "2" gives "V 2.0".
QString VersionText(const QString& version, bool withBuild) {
    const QStringList parts = version.split(QLatin1Char('.'));
    auto number = [&](int position) {
        return QString::number(parts.value(position).trimmed().toUInt());
    };
    QString text = QStringLiteral("V ") + number(0) + QLatin1Char('.') + number(1);
    if (withBuild) text += QStringLiteral("  Build ") + number(2);
    return text;
}

QString GetVersionText(bool withBuild) {
    return VersionText(QStringLiteral(QUILLON_VERSION), withBuild);
}

}  // namespace quillon
