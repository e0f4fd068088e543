// How long the preview list takes to show every new name of a folder of
// many files, against the dry run of quillon-cli over the same folder and
// against the file list's own load, all measured in the same run.
//
//   ui_preview_list_bench [FILE_COUNT] [ROUNDS]
//
// Creates FILE_COUNT (default 100000) empty files in a fresh temporary
// folder, half "*.txt", half "*.jpg". The options are those of the rename
// benchmark: prefix replaced by "photo" with a counter from 1. Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "lang/ini.h"
#include "platform/program_info.h"
#include "rename/engine/run_plan.h"
#include "ui/file_list.h"
#include "ui/folder_list_box.h"
#include "ui/main_window.h"
#include "ui/preview_list_window.h"

namespace {

using quillon::MainWindow;
using quillon::PreviewListWindow;

int rounds = 5;

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double MedianMilliseconds(const std::function<void()>& work) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return Median(times);
}

void MakeFiles(const QString& folder, int count) {
    const QByteArray base = QFile::encodeName(folder) + '/';
    for (int i = 0; i < count; ++i) {
        const QByteArray name = base + QByteArray("file_") +
                                QByteArray::number(i).rightJustified(6, '0') +
                                (i % 2 == 0 ? QByteArray(".txt") : QByteArray(".jpg"));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) ::close(fd);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (argc > 2) rounds = std::max(1, std::atoi(argv[2]));
    QTemporaryDir scratch;
    QTemporaryDir programFolder;  // settings and language files of this run
    quillon::SetProgramFolderForTesting(programFolder.path());
    quillon::SetIniFileForTesting(programFolder.filePath(QStringLiteral("quillon.ini")));
    const QString folder = scratch.path();
    MakeFiles(folder, count);

    // 1. quillon-cli --dry-run, a whole process, its lines to /dev/null.
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/quillon-cli");
    const QStringList cliArguments = {QStringLiteral("--what"),        QStringLiteral("prefix"),
                                      QStringLiteral("--prefix-mode"), QStringLiteral("replace"),
                                      QStringLiteral("--new-prefix"),  QStringLiteral("photo"),
                                      QStringLiteral("--increment"),   QStringLiteral("1"),
                                      QStringLiteral("--dry-run"),     folder};
    int cliStatus = -1;
    const double dryRun = MedianMilliseconds([&] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(cli, cliArguments);
        process.waitForFinished(120000);
        cliStatus = process.exitCode();
    });

    // 2. The window: the file list opening the folder, then the preview
    // list following a change of the new prefix.
    MainWindow window;
    window.show();
    auto& ui = window.Controls();
    ui.Combo3->addItem(QStringLiteral("*.*"));
    ui.Combo3->setEditText(QStringLiteral("*.*"));
    ui.Option1[0]->click();
    ui.Option2[0]->click();
    ui.TxtIncrement->setText(QStringLiteral("1"));
    QCoreApplication::processEvents();

    const double fileList = MedianMilliseconds([&] {
        ui.File3->SetFolder(QString());
        QCoreApplication::processEvents();
        ui.File3->SetFolder(folder);  // what the folder list's change does
        ui.File3->repaint();
        QCoreApplication::processEvents();
    });

    ui.Dir3->SetPath(folder);
    QCoreApplication::processEvents();

    // The plan alone, on this thread: the engine's share of the list's time.
    quillon::RenamePlanRequest request;
    request.folder = folder;
    request.pattern = QStringLiteral("*.*");
    request.options.what = quillon::WhatToChange::Prefix;
    request.options.prefixMode = quillon::PrefixMode::Replace;
    request.options.newPrefix = QStringLiteral("photo");
    request.options.incrementText = QStringLiteral("1");
    request.startNames = ui.File3->Filter().Entries();
    int planned = 0;
    const double plan =
        MedianMilliseconds([&] { planned = quillon::PlanRename(request).summary.files; });

    PreviewListWindow& preview = PreviewListWindow::Of(window);
    preview.Open();
    while (preview.Computing()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    // From the change to the complete list on screen; meanwhile a 10 ms
    // timer on the window's thread records the longest gap between its
    // ticks (how long the window could not react).
    std::vector<double> shownTimes;
    std::vector<double> longestGaps;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer sinceTick;
        double longestGap = 0;
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        QElapsedTimer timer;
        timer.start();
        sinceTick.start();
        ticker.start();
        ui.Txtnewprefix->setText(round % 2 == 0 ? QStringLiteral("photo") : QStringLiteral("pic"));
        bool shown = false;
        QMetaObject::Connection done =
            QObject::connect(&preview, &PreviewListWindow::PlanShown, [&] { shown = true; });
        while (!shown) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        preview.List()->repaint();
        shownTimes.push_back(timer.nsecsElapsed() / 1e6);
        QObject::disconnect(done);
        ticker.stop();
        longestGaps.push_back(std::max(longestGap, sinceTick.nsecsElapsed() / 1e6));
    }
    const double shown = Median(shownTimes);
    const double gap = *std::max_element(longestGaps.begin(), longestGaps.end());

    std::printf("files in folder: %d (planned %d, shown %d; cli exit %d)\n", count, planned,
                preview.Model().rowCount(), cliStatus);
    std::printf("median of %d rounds, milliseconds\n", rounds);
    std::printf("  baseline quillon-cli --dry-run (process):  %8.1f\n", dryRun);
    std::printf("  baseline file list opens the folder:       %8.1f\n", fileList);
    std::printf("  plan on one thread (engine only):          %8.1f  (%.2fx dry run)\n", plan,
                plan / dryRun);
    std::printf(
        "  change -> preview list complete on screen: %8.1f  (%.2fx dry run, %.2fx file list)\n",
        shown, shown / dryRun, shown / fileList);
    std::printf("  longest pause of the window meanwhile:     %8.1f\n", gap);
    return planned == count ? 0 : 1;
}
