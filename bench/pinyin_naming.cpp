// Pinyin naming against a plain prefix rename over the same files.
//
//   build/bin/pinyin_naming [FILES] [ROUNDS]
//
// Each round fills a fresh temporary folder with FILES files named with
// Chinese characters, renames them all with the prefix rule (prefix before,
// "p"), runs the pinyin operation over the renamed files, and renames them
// with the prefix rule once more ("q"). Every pass renames every file once
// through the same disk mover, so the ratio shows what the conversion adds;
// the baseline is the mean of the two prefix passes, as the folder changes
// from pass to pass. Then the same three passes through quillon-cli (next to
// this program), as whole processes that print a line per file. The pinyin
// table is the one next to these programs.
//
// Both wall-clock and processor time are given: on a busy machine the
// processor time is the steadier figure.

#include <sys/resource.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

#include "format/format_run.h"
#include "format/pinyin_name.h"
#include "rename/listing/file_filter.h"
#include "rename/moving/file_mover.h"
#include "rename/moving/folder_simulation.h"
#include "rename/engine/rename_files.h"
#include "textutil/path_functions.h"

using namespace quillon;

namespace {

QString ChineseName(QRandomGenerator& random, int number) {
    QString name = QString::number(number).rightJustified(5, QLatin1Char('0'));
    const int length = 2 + random.bounded(6);
    for (int i = 0; i < length; ++i) {
        name += QChar(char16_t(0x4E00 + random.bounded(0x9FA6 - 0x4E00)));
    }
    return name + QStringLiteral(".TXT");
}

bool FillFolder(QRandomGenerator& random, const QTemporaryDir& folder, int files) {
    for (int i = 0; i < files; ++i) {
        QFile file(folder.filePath(ChineseName(random, i)));
        if (!file.open(QIODevice::WriteOnly)) return false;
    }
    return true;
}

struct Cost {
    double wall = 0;
    double cpu = 0;
};

double ProcessorSeconds(bool children) {
    if (children) {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// The cost of `step`: in this process, or in the child processes it waits for.
Cost Measure(bool children, const std::function<bool()>& step, bool* ok) {
    QElapsedTimer timer;
    const double cpuBefore = ProcessorSeconds(children);
    timer.start();
    *ok = step() && *ok;
    return {timer.nsecsElapsed() / 1e9, ProcessorSeconds(children) - cpuBefore};
}

// Every file of the folder renamed with the prefix rule, "before", no counter.
bool PrefixRename(const QString& folder, const QString& newPrefix, UserHost& host) {
    RenameOptions prefix;
    prefix.what = WhatToChange::Prefix;
    prefix.prefixMode = PrefixMode::Before;
    prefix.newPrefix = newPrefix;
    prefix.noCounter = true;
    IndexedDiskFileMover mover;
    RenameContext context{mover, host};
    return RenameFiles(ListMatchingFiles(folder, FilePattern()), folder, prefix, 0, {}, context)
               .failures == 0;
}

bool RunCli(const QString& cli, const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(cli, arguments);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

struct Totals {
    double wallRatios = 0;
    double cpuRatios = 0;
};

void PrintRound(int round, int files, const Cost& first, const Cost& pinyin, const Cost& second,
                Totals& totals) {
    const double prefixWall = (first.wall + second.wall) / 2;
    const double prefixCpu = (first.cpu + second.cpu) / 2;
    totals.wallRatios += prefixWall / pinyin.wall;
    totals.cpuRatios += prefixCpu / pinyin.cpu;
    std::printf("%5d  %13.0f  %13.0f  %6.2f  %13.0f  %13.0f  %6.2f\n", round, files / prefixWall,
                files / pinyin.wall, prefixWall / pinyin.wall, files / prefixCpu,
                files / pinyin.cpu, prefixCpu / pinyin.cpu);
}

void PrintHeader(const char* title) {
    std::printf("\n%s\n", title);
    std::printf(
        "       ------------ wall clock -----------  ---------- processor time ---------\n");
    std::printf(
        "round  prefix file/s  pinyin file/s   ratio  prefix file/s  pinyin file/s   ratio\n");
}

void PrintMeans(const Totals& totals, int rounds) {
    std::printf("mean ratio (pinyin files/s over prefix files/s): wall %.2f, processor %.2f\n",
                totals.wallRatios / rounds, totals.cpuRatios / rounds);
}

}  // namespace

int main(int argc, char* argv[]) {
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    if (!QFile::exists(PinyinTablePath())) {
        std::fprintf(stderr, "no pinyin table at %s\n", qPrintable(PinyinTablePath()));
        return 1;
    }
    QRandomGenerator random(20031);
    FixedAnswerHost host(Answer::Yes);
    std::printf("%d files, %d rounds\n", files, rounds);

    PrintHeader("in this process");
    Totals inProcess;
    for (int round = 1; round <= rounds; ++round) {
        QTemporaryDir folder;
        if (!FillFolder(random, folder, files)) return 1;
        const QString path = AddBackslash(folder.path());
        bool ok = true;
        const Cost first = Measure(
            false, [&] { return PrefixRename(path, QStringLiteral("p"), host); }, &ok);
        const Cost pinyin = Measure(
            false,
            [&] {
                FormatRunOptions options;
                options.operationIndex = static_cast<int>(FormatOperation::Pinyin);
                options.folder = path;
                return RunFormatName(options, {}, host).renamed == files;
            },
            &ok);
        const Cost second = Measure(
            false, [&] { return PrefixRename(path, QStringLiteral("q"), host); }, &ok);
        if (!ok) {
            std::fprintf(stderr, "a pass did not rename every file\n");
            return 1;
        }
        PrintRound(round, files, first, pinyin, second, inProcess);
    }
    PrintMeans(inProcess, rounds);

    const QString cli =
        QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath() + QStringLiteral("/quillon-cli");
    if (!QFileInfo(cli).isExecutable()) {
        std::printf("no quillon-cli next to this program: command-line comparison skipped\n");
        return 0;
    }
    PrintHeader("quillon-cli, whole processes (--format 7 against --what prefix)");
    Totals commandLine;
    for (int round = 1; round <= rounds; ++round) {
        QTemporaryDir folder;
        if (!FillFolder(random, folder, files)) return 1;
        auto prefix = [&](const char* newPrefix) {
            return RunCli(cli, {QStringLiteral("--what"), QStringLiteral("prefix"),
                                QStringLiteral("--prefix-mode"), QStringLiteral("before"),
                                QStringLiteral("--new-prefix"), QString::fromLatin1(newPrefix),
                                QStringLiteral("--no-counter"), folder.path()});
        };
        bool ok = true;
        const Cost first = Measure(
            true, [&] { return prefix("p"); }, &ok);
        const Cost pinyin = Measure(
            true,
            [&] {
                return RunCli(cli,
                              {QStringLiteral("--format"), QStringLiteral("7"), folder.path()});
            },
            &ok);
        const Cost second = Measure(
            true, [&] { return prefix("q"); }, &ok);
        if (!ok) {
            std::fprintf(stderr, "quillon-cli failed\n");
            return 1;
        }
        PrintRound(round, files, first, pinyin, second, commandLine);
    }
    PrintMeans(commandLine, rounds);
    return 0;
}
