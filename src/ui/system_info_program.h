#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace quillon {

class UserHost;

// How the system-information program is looked for and started: `find`
// answers the full path of a program on PATH (empty when there is none),
// `start` starts it detached in a window of its own and answers whether it
// started. Tests replace both, so no program is ever started from them.
struct ProgramStarter {
    std::function<QString(const QString& program)> find;
    std::function<bool(const QString& path)> start;
};

// Replaces the real starter; an empty starter restores it.
void SetProgramStarter(ProgramStarter starter);

// The desktop programs that show the system's hardware and software facts,
// in the order they are looked for.
const QStringList& SystemInfoPrograms();

// Starts the first of those programs found on PATH. When none is found, or
// it cannot start, shows message 28 with an OK button, titled with the
// application's title.
void StartSysInfo(UserHost& host);

}  // namespace quillon
