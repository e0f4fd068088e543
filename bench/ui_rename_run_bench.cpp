// The rename run through the main window (controls disabled, events once per
// file, the progress line) against the bare per-folder loop over the same
// files with nothing around it. Usage: ui_rename_run_bench [FILES] [ROUNDS]
// (defaults 100000 and 3); runs on the offscreen platform.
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
#include "rename/listing/file_filter.h"
#include "rename/moving/file_mover.h"
#include "rename/engine/rename_files.h"
#include "ui/folder_list_box.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/rename_run_window.h"

namespace {

using namespace quillon;

class SilentHost final : public UserHost {
  public:
    Answer Ask(const QString&, const QString&, Buttons, Icon) override { return Answer::Yes; }
    void ProcessEvents() override {}
};

void MakeFiles(const QString& folder, int count) {
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QStringLiteral("/f%1.txt").arg(i, 6, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
    }
}

RenameOptions Options() {
    RenameOptions options;
    options.what = WhatToChange::Prefix;
    options.prefixMode = PrefixMode::Before;
    options.newPrefix = QStringLiteral("x");
    options.noCounter = true;
    return options;
}

double BareLoop(const QString& folder) {
    SilentHost host;
    DiskFileMover mover;
    RenameContext context{mover, host};
    const QStringList names = ListMatchingFiles(folder, FilePattern(QStringLiteral("*.txt")));
    QElapsedTimer timer;
    timer.start();
    RenameFiles(names, folder, Options(), 0, QString(), context);
    return timer.nsecsElapsed() / 1e6;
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
        bare.push_back(BareLoop(a));
        windowed.push_back(WindowRun(window, b));
        std::printf("round %d: bare %.1f ms, window %.1f ms\n", round + 1, bare.back(),
                    windowed.back());
    }
    const double baseline = Median(bare);
    const double measured = Median(windowed);
    std::printf("%d files: bare loop %.1f ms, window run %.1f ms, ratio %.2f\n", files, baseline,
                measured, measured / baseline);
    return 0;
}
