// Pinyin naming against a plain prefix rename over the same files.
//
//   build/bin/pinyin_naming [FILES] [ROUNDS]
//
// Each round fills a fresh temporary folder with FILES files named with
// Chinese characters, renames them all with the prefix rule (prefix before,
// "p"), runs the pinyin operation over the renamed files, and renames them
// with the prefix rule once more ("q"). Every pass renames every file once
// through the same disk mover, so the ratio shows what the conversion adds. Then the same two steps
// once more through quillon-cli (next to this program), as whole processes that print a line per
// file. The pinyin table is the one next to these programs.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "format/format_run.h"
#include "format/pinyin_name.h"
#include "rename/file_filter.h"
#include "rename/file_mover.h"
#include "rename/folder_simulation.h"
#include "rename/rename_files.h"
#include "textutil/path_functions.h"

using namespace quillon;

namespace {

QString ChineseName(QRandomGenerator& random, int number) {
    QString name = QString::number(number).rightJustified(5, QLatin1Char('0'));
    const int length = 2 + random.bounded(6);
    for (int i = 0; i < length; ++i)
        name += QChar(char16_t(0x4E00 + random.bounded(0x9FA6 - 0x4E00)));
    return name + QStringLiteral(".TXT");
}

double Seconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e9;
}

bool FillFolder(QRandomGenerator& random, const QTemporaryDir& folder, int files) {
    for (int i = 0; i < files; ++i) {
        QFile file(folder.filePath(ChineseName(random, i)));
        if (!file.open(QIODevice::WriteOnly)) return false;
    }
    return true;
}

// Seconds a quillon-cli run takes, or a negative number when it failed.
double TimeCli(const QString& cli, const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(cli, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) return -1;
    return Seconds(timer);
}

// Every file of the folder renamed with the prefix rule, "before", no counter.
void PrefixRename(const QString& folder, const QString& newPrefix, UserHost& host) {
    RenameOptions prefix;
    prefix.what = WhatToChange::Prefix;
    prefix.prefixMode = PrefixMode::Before;
    prefix.newPrefix = newPrefix;
    prefix.noCounter = true;
    IndexedDiskFileMover mover;
    RenameContext context{mover, host};
    RenameFiles(ListMatchingFiles(folder, FilePattern()), folder, prefix, 0, {}, context);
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
    std::printf("%d files, %d rounds\n", files, rounds);
    std::printf("round  prefix rename (files/s)  pinyin (files/s)  ratio\n");
    double ratioSum = 0;
    for (int round = 1; round <= rounds; ++round) {
        QTemporaryDir folder;
        if (!FillFolder(random, folder, files)) return 1;
        const QString path = AddBackslash(folder.path());

        FixedAnswerHost host(Answer::Yes);
        QElapsedTimer timer;
        timer.start();
        PrefixRename(path, QStringLiteral("p"), host);
        const double firstPrefixSeconds = Seconds(timer);

        FormatRunOptions pinyin;
        pinyin.operationIndex = static_cast<int>(FormatOperation::Pinyin);
        pinyin.folder = path;
        FormatRunServices services;
        timer.restart();
        const FormatRunResult result = RunFormatName(pinyin, services, host);
        const double pinyinSeconds = Seconds(timer);
        if (result.renamed != files) {
            std::fprintf(stderr, "pinyin renamed %d of %d files\n", result.renamed, files);
            return 1;
        }
        timer.restart();
        PrefixRename(path, QStringLiteral("q"), host);
        // The folder's state changes with every pass, so the baseline is the
        // mean of the prefix passes before and after the pinyin pass.
        const double prefixSeconds = (firstPrefixSeconds + Seconds(timer)) / 2;
        const double ratio = prefixSeconds / pinyinSeconds;
        ratioSum += ratio;
        std::printf("%5d  %23.0f  %16.0f  %5.2f\n", round, files / prefixSeconds,
                    files / pinyinSeconds, ratio);
    }
    std::printf("mean ratio (pinyin files/s over prefix files/s): %.2f\n", ratioSum / rounds);

    const QString cli =
        QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath() + QStringLiteral("/quillon-cli");
    if (!QFileInfo(cli).isExecutable()) {
        std::printf("no quillon-cli next to this program: command-line comparison skipped\n");
        return 0;
    }
    std::printf("\nquillon-cli, whole processes\n");
    std::printf("round  prefix rename (files/s)  --format 7 (files/s)  ratio\n");
    ratioSum = 0;
    for (int round = 1; round <= rounds; ++round) {
        QTemporaryDir folder;
        if (!FillFolder(random, folder, files)) return 1;
        const double prefixSeconds =
            TimeCli(cli, {QStringLiteral("--what"), QStringLiteral("prefix"),
                          QStringLiteral("--prefix-mode"), QStringLiteral("before"),
                          QStringLiteral("--new-prefix"), QStringLiteral("p"),
                          QStringLiteral("--no-counter"), folder.path()});
        const double pinyinSeconds =
            TimeCli(cli, {QStringLiteral("--format"), QStringLiteral("7"), folder.path()});
        if (prefixSeconds < 0 || pinyinSeconds < 0) {
            std::fprintf(stderr, "quillon-cli failed\n");
            return 1;
        }
        const double ratio = prefixSeconds / pinyinSeconds;
        ratioSum += ratio;
        std::printf("%5d  %23.0f  %20.0f  %5.2f\n", round, files / prefixSeconds,
                    files / pinyinSeconds, ratio);
    }
    std::printf("mean ratio (--format 7 files/s over prefix files/s): %.2f\n", ratioSum / rounds);
    return 0;
}
