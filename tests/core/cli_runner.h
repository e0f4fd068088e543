#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "bounded_child.h"

namespace quillon::testing {

// The command-line program sits next to the test program.
inline QString BuiltCli() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
           QStringLiteral("/quillon-cli");
}

struct CliRun {
    int status = -1;  // -1: did not finish within the limit, or crashed
    QString out;
    QString err;
    QStringList lines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// One run of quillon-cli (or a copy of it); a run that hangs is killed after
// a minute and fails its test through the status.
inline CliRun RunCli(const QStringList& arguments, const QString& program = BuiltCli()) {
    const ProgramRun run = RunBoundedProgram(program, arguments);
    return {run.status, QString::fromUtf8(run.out), QString::fromUtf8(run.err)};
}

}  // namespace quillon::testing
