#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <vector>

#include "files_below.h"
#include "rename/journal/journal_restore.h"
#include "rename/journal/journal_store.h"
#include "temp_tree.h"

namespace quillon {
namespace {

using testing::FilesBelow;
using testing::TempTree;

QString CliPath() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
           QStringLiteral("/quillon-cli");
}

// Starts quillon-cli with the arguments, its output thrown away; it ends by
// itself within a minute whatever happens.
pid_t StartCli(const QStringList& arguments) {
    std::vector<QByteArray> storage{QFile::encodeName(CliPath())};
    for (const QString& argument : arguments) storage.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& item : storage) argv.push_back(item.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);
        freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// A run killed with SIGKILL at a random moment, then restored: every file is
// back under its old name, except at most the one that was being renamed at
// the kill, which the restore then reports; no file is ever lost.
TEST(JournalKill, ARunKilledAnywhereIsRestoredToTheLastFile) {
    constexpr int kFiles = 3000;
    QRandomGenerator random(20261213);
    for (int round = 0; round < 6; ++round) {
        TempTree tree;
        TempTree journals;
        QStringList names;
        for (int i = 0; i < kFiles; ++i) {
            names << QStringLiteral("file%1.txt").arg(i, 5, 10, QLatin1Char('0'));
            tree.Write(names.last(), names.last().toUtf8());
        }
        names.sort();

        const pid_t child = StartCli({"--what", "prefix", "--prefix-mode", "replace",
                                      "--new-prefix", "p", "--increment", "1", "--apply",
                                      "--journal-folder", journals.Path(), tree.Path()});
        ASSERT_GT(child, 0);
        // From before the first rename to after the last.
        ::usleep(random.bounded(80000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const JournalStore store(journals.Path());
        const QList<JournalSummary> kept = store.List();
        RestoreReport report;
        if (!kept.isEmpty()) {
            ASSERT_EQ(kept.size(), 1);
            RestoreOptions options;
            options.apply = true;
            report = RestoreJournal(kept.first().path, options);
            EXPECT_EQ(report.end, RestoreReport::End::Done) << report.error.toStdString();
            EXPECT_EQ(report.leftAlone, 0) << round;
        }
        const QStringList after = FilesBelow(tree.Path());
        ASSERT_EQ(after.size(), kFiles) << "round " << round;
        int missing = 0;
        for (const QString& name : names) {
            if (!after.contains(name)) ++missing;
        }
        EXPECT_LE(missing, 1) << "round " << round;
        if (missing == 1) {
            EXPECT_TRUE(report.interrupted) << "round " << round;
        }
        for (const QString& name : after) {
            // Every file kept its content, whatever its name.
            EXPECT_TRUE(tree.Read(name).startsWith("file")) << name.toStdString();
        }
    }
}

}  // namespace
}  // namespace quillon
