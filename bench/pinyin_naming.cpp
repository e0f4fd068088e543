// Pinyin naming against a plain prefix rename over the same files.
//
//   build/bin/pinyin_naming [FILES] [ROUNDS]
//
// Each round fills a fresh temporary folder with FILES files named with
// Chinese characters, renames them all with the prefix rule (prefix before,
// "p"), then runs the pinyin operation over the renamed files. Both steps
// rename every file once through the same disk mover, so the ratio shows
// what the conversion adds. The pinyin table is the one next to this program.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
        for (int i = 0; i < files; ++i) {
            QFile file(folder.filePath(ChineseName(random, i)));
            if (!file.open(QIODevice::WriteOnly)) return 1;
        }
        const QString path = AddBackslash(folder.path());

        RenameOptions prefix;
        prefix.what = WhatToChange::Prefix;
        prefix.prefixMode = PrefixMode::Before;
        prefix.newPrefix = QStringLiteral("p");
        prefix.noCounter = true;
        FixedAnswerHost host(Answer::Yes);
        QElapsedTimer timer;
        timer.start();
        {
            IndexedDiskFileMover mover;
            RenameContext context{mover, host};
            const QStringList names = ListMatchingFiles(path, FilePattern());
            RenameFiles(names, path, prefix, 0, {}, context);
        }
        const double prefixSeconds = Seconds(timer);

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
        const double ratio = prefixSeconds / pinyinSeconds;
        ratioSum += ratio;
        std::printf("%5d  %23.0f  %16.0f  %5.2f\n", round, files / prefixSeconds,
                    files / pinyinSeconds, ratio);
    }
    std::printf("mean ratio (pinyin files/s over prefix files/s): %.2f\n", ratioSum / rounds);
    return 0;
}
