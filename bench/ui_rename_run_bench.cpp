// The rename run through the main window (controls disabled, events once per
// file, the progress line, the journal) against a plain loop of renameat2
// calls relative to the open folder over the same names, listed beforehand:
// the file system's limit. Usage: ui_rename_run_bench [FILES] [ROUNDS]
// (defaults 100000 and 3); on the offscreen platform unless QT_QPA_PLATFORM
// says otherwise (xcb under Xvfb: the real window, repainting as it goes).
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "lang/ini.h"
#include "platform/data_folder.h"
#include "platform/program_info.h"
#include "ui/folder_list_box.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/rename_run_window.h"

namespace {

using namespace quillon;

void MakeFiles(const QString& folder, int count) {
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QStringLiteral("/f%1.txt").arg(i, 6, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
    }
}

// The names the window gives the files ("x" before each), renamed by
// renameat2 relative to the folder, with nothing around it.
double RenameAtLoop(const QString& folder) {
    std::vector<QByteArray> names;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        names.push_back(QFile::encodeName(name));
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray& name : names) {
        const QByteArray to = "x" + name;
        if (::renameat2(fd, name.constData(), fd, to.constData(), RENAME_NOREPLACE) != 0)
            std::fprintf(stderr, "renameat2 %s failed\n", name.constData());
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    ::close(fd);
    return ms;
}

double WindowRun(MainWindow& window, const QString& folder) {
    MainControls& ui = window.Controls();
    ui.Dir3->SetPath(folder);
    auto boxes = std::make_unique<ScriptedMessageBoxes>();
    boxes->Script(Answer::Yes);
    window.SetMessageBoxes(std::move(boxes));
    QElapsedTimer timer;
    timer.start();
    RenameRunWindow::Of(window).CmdRenamerClick();
    return timer.nsecsElapsed() / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    QTemporaryDir work;
    SetProgramFolderForTesting(work.path());
    SetFolderWritableTestForTesting([](const QString&) { return true; });
    SetIniFileForTesting(work.filePath(QStringLiteral("quillon.ini")));

    MainWindow window;
    window.show();
    MainControls& ui = window.Controls();
    ui.Combo3->setEditText(QStringLiteral("*.txt"));
    ui.Option1[0]->click();
    ui.Option2[1]->click();
    ui.Txtnewprefix->setText(QStringLiteral("x"));
    ui.ChkNoCounter->setChecked(true);

    std::vector<double> bare, windowed;
    for (int round = 0; round < rounds; ++round) {
        const QString a = work.filePath(QStringLiteral("bare%1").arg(round));
        const QString b = work.filePath(QStringLiteral("window%1").arg(round));
        MakeFiles(a, files);
        MakeFiles(b, files);
        bare.push_back(RenameAtLoop(a));
        windowed.push_back(WindowRun(window, b));
        std::printf("round %d: renameat2 loop %.1f ms, window %.1f ms\n", round + 1,
                    bare.back(), windowed.back());
    }
    const double baseline = *std::min_element(bare.begin(), bare.end());
    const double measured = *std::min_element(windowed.begin(), windowed.end());
    std::printf(
        "%d files, best of %d: renameat2 loop %.1f ms, window run %.1f ms; window files/s "
        "against the loop %.2f (medians %.1f and %.1f ms)\n",
        files, rounds, baseline, measured, baseline / measured, Median(bare), Median(windowed));
    return 0;
}
