#include "ui/system_info_program.h"

#include <QProcess>
#include <QStandardPaths>

#include "lang/message_catalogue.h"
#include "lang/message_numbers.h"
#include "platform/program_info.h"
#include "platform/user_host.h"

namespace quillon {
namespace {

ProgramStarter RealStarter() {
    return {[](const QString& program) { return QStandardPaths::findExecutable(program); },
            [](const QString& path) { return QProcess::startDetached(path, {}); }};
}

ProgramStarter& Starter() {
    static ProgramStarter starter = RealStarter();
    return starter;
}

}  // namespace

void SetProgramStarter(ProgramStarter starter) {
    Starter() = (starter.find && starter.start) ? std::move(starter) : RealStarter();
}

const QStringList& SystemInfoPrograms() {
    // KDE's info centre, the two generations of HardInfo, CPU-X and the
    // graphical front end of lshw: each shows the machine's hardware and
    // the system's software at a glance.
    static const QStringList programs = {
        QStringLiteral("kinfocenter"), QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"),
        QStringLiteral("cpu-x"),       QStringLiteral("lshw-gtk"),
    };
    return programs;
}

void StartSysInfo(UserHost& host) {
    for (const QString& program : SystemInfoPrograms()) {
        const QString path = Starter().find(program);
        if (path.isEmpty()) continue;
        if (Starter().start(path)) return;
        break;
    }
    host.Ask(ApplicationTitle(), GetMessage(msg::kNoSystemInfo), Buttons::Ok, Icon::None);
}

}  // namespace quillon
