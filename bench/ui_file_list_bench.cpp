// How long the file list takes to open a folder of many files, against a
// plain directory listing and sort of the same folder in the same run.
//
//   ui_file_list_bench [FILE_COUNT] [FOLDER]
//
// Creates FILE_COUNT (default 100000) empty files in FOLDER (default: a
// fresh temporary folder, removed afterwards): half "*.txt", half "*.jpg".
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "rename/listing/file_filter.h"
#include "ui/file_list.h"

namespace {

// An odd number of rounds, so the median is one real sample: the fourth of the seven sorted times.
constexpr int kRounds = 7;

// Sorting the times and taking the middle one keeps a single slow round, such as the first on a
// cold cache, from moving the result.
double MedianMilliseconds(const std::function<void()>& work) {
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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

QStringList ReaddirAndSort(const QString& folder) {
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_type == DT_REG) names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    // Case-insensitive order, matching the QDir::IgnoreCase sort of the second baseline.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Must be set before QApplication is constructed, since the platform is chosen then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir scratch;
    // scratch is made either way, but only its own path is removed when it is destroyed; a FOLDER
    // given on the command line is left in place.
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : scratch.path();
    QDir().mkpath(folder);
    MakeFiles(folder, count);

    // Each measurement overwrites listed, and the exit status rests on the last value written to
    // it, so the run fails when nothing was listed.
    int listed = 0;
    const double readdirSort = MedianMilliseconds([&] { listed = ReaddirAndSort(folder).size(); });
    const double qdirList = MedianMilliseconds([&] {
        listed = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase).size();
    });
    const double filter = MedianMilliseconds([&] {
        quillon::FileFilter snapshot(folder, QStringLiteral("*.*"));
        listed = snapshot.Count();
    });

    // The control as the window uses it: shown, pointed at the folder, and
    // painted once.
    quillon::FileList list;
    list.resize(137, 222);
    list.show();
    // Lets the show take effect before any round is timed.
    QCoreApplication::processEvents();
    auto open = [&](const QString& pattern) {
        return MedianMilliseconds([&] {
            // Clearing the folder first makes each round a real load instead of a no-op repeat of
            // the folder already shown.
            list.SetFolder(QString());
            QCoreApplication::processEvents();
            list.SetPattern(pattern);
            list.SetFolder(folder);
            // repaint paints at once, so the time includes drawing the first visible rows; the
            // processEvents after it drains any work the load queued.
            list.repaint();
            QCoreApplication::processEvents();
        });
    };
    const double listAll = open(QStringLiteral("*.*"));
    const int listedAll = list.Count();
    const double listHalf = open(QStringLiteral("*.txt"));
    const int listedHalf = list.Count();
    // Back to the full list, so the scroll test moves over every file.
    list.SetPattern(QStringLiteral("*.*"));
    bool top = false;
    const double scroll = MedianMilliseconds([&] {
        // Alternating direction makes every round move the view: bottom, then top, then bottom
        // again, each followed by a forced paint of the newly visible rows.
        top ? list.scrollToTop() : list.scrollToBottom();
        top = !top;
        list.repaint();
    });

    std::printf("files in folder: %d (listed: all %d, *.txt %d)\n", count, listedAll, listedHalf);
    std::printf("median of %d rounds, milliseconds\n", kRounds);
    std::printf("  baseline readdir + sort:          %8.1f\n", readdirSort);
    std::printf("  baseline QDir::entryList sorted:  %8.1f\n", qdirList);
    std::printf("  FileFilter snapshot, *.*:         %8.1f  (%.2fx readdir + sort)\n", filter,
                filter / readdirSort);
    std::printf("  File list opens folder, *.*:      %8.1f  (%.2fx readdir + sort)\n", listAll,
                listAll / readdirSort);
    std::printf("  File list opens folder, *.txt:    %8.1f  (%.2fx readdir + sort)\n", listHalf,
                listHalf / readdirSort);
    std::printf("  File list jumps top/bottom:       %8.1f\n", scroll);
    return listed > 0 ? 0 : 1;
}
