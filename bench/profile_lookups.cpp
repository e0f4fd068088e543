// Hand-run: how much the parsed-file cache saves on a language switch, which
// looks up some 150 keys in one language file. Baseline: reading and parsing
// the file for every lookup, as an uncached reader would.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "lang/ini.h"
#include "lang/profile_parser.h"
#include "platform/codepage.h"

using namespace quillon;

namespace {

QByteArray LanguageFileBytes() {
    QByteArray bytes = "[Info]\r\nName=Bench\r\n";
    for (int window = 0; window < 3; ++window) {
        bytes += "[frm" + QByteArray::number(window) + "]\r\n";
        for (int key = 0; key < 60; ++key) {
            bytes += "Control" + QByteArray::number(key) + "=" +
                     ToCodePage(QString::fromUtf8("控件标题文字 ")) + QByteArray::number(key) +
                     "\r\n";
        }
    }
    bytes += "[Message]\r\n";
    for (int key = 0; key < 80; ++key) {
        bytes += QByteArray::number(key) + "=" +
                 ToCodePage(QString::fromUtf8("一条比较长的提示信息%crlf%第二行")) + "\r\n";
    }
    return bytes;
}

}  // namespace

int main() {
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.lng");
    const QByteArray bytes = LanguageFileBytes();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        file.write(bytes);
    }
    // Past the window in which a fresh file's time stamps cannot be trusted.
    QThread::sleep(4);

    constexpr int kRounds = 20;
    constexpr int kLookups = 150;
    auto key = [](int i) { return QStringLiteral("Control%1").arg(i % 60); };

    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kLookups; ++i) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            const ParsedProfile parsed = ParsedProfile::Parse(file.readAll());
            (void)parsed.Value(QStringLiteral("frm1"), key(i));
        }
    }
    const qint64 uncachedNs = timer.nsecsElapsed();

    timer.restart();
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kLookups; ++i) (void)ReadIniShort(QStringLiteral("frm1"), key(i), path);
    }
    const qint64 cachedNs = timer.nsecsElapsed();

    // A file written a moment ago (samples written at start-up): its bytes
    // are compared on every lookup, but it is parsed once.
    const QString fresh = dir.filePath("fresh.lng");
    WriteTextFile(fresh, bytes);
    timer.restart();
    for (int i = 0; i < kLookups; ++i) (void)ReadIniShort(QStringLiteral("frm1"), key(i), fresh);
    const qint64 freshNs = timer.nsecsElapsed();

    std::printf("file: %lld bytes; %d switches of %d lookups\n",
                static_cast<long long>(bytes.size()), kRounds, kLookups);
    std::printf("uncached (read + parse per lookup): %.2f ms per switch (1.00)\n",
                uncachedNs / 1e6 / kRounds);
    std::printf("ReadIniShort (cached):              %.2f ms per switch (%.3f)\n",
                cachedNs / 1e6 / kRounds, double(cachedNs) / double(uncachedNs));
    std::printf("ReadIniShort (file just written):   %.2f ms per switch (%.3f)\n", freshNs / 1e6,
                double(freshNs) * kRounds / double(uncachedNs));
    return 0;
}
