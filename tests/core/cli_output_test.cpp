/*
 * Runs the command-line program on a tree bind-mounted read-only and checks the --output option.
 * Without it the run ends with status 2, names the option and renames nothing; with it a renamed
 * copy of the tree goes to the output folder while the source stays as it was. Each fixture writes
 * three files under disc, mounts disc on medium, and records the file list so it can be compared
 * after the run; when the mount cannot be made the test is skipped. A last test, needing no mount,
 * checks arguments that are refused.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "cli_runner.h"
#include "files_below.h"
#include "read_only_mount.h"

namespace quillon {
namespace {

using testing::FilesBelow;
using testing::ReadOnlyBindMount;

struct CliResult {
    int status = -1;  // -1: did not finish in time, or crashed
    QStringList lines;
    QString err;
};

// Keeps only the status, the output lines and the error text of the run.
CliResult RunCli(const QStringList& arguments) {
    const testing::CliRun run = testing::RunCli(arguments);
    return {run.status, run.lines(), run.err};
}

QByteArray Content(const QString& path) {
    QFile file(path);
    // A missing file reads as "<missing>" and so differs from any expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The rename every test asks for: prefix replaced by "t", counter from 1.
const QStringList kNumbering = {"--apply",      "--what", "prefix",      "--prefix-mode",
                                "replace",      "--new-prefix", "t",     "--increment", "1"};

// A tree bind-mounted read-only, as a disc or a write-protected card is.
class CliReadOnlyMediumTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(work_.isValid());
        disc_ = work_.filePath(QStringLiteral("disc"));
        medium_ = work_.filePath(QStringLiteral("medium"));
        out_ = work_.filePath(QStringLiteral("out"));
        for (const char* file : {"Music/a.mp3", "Music/b.mp3", "Music/Live/c.mp3"}) {
            const QString path = disc_ + QLatin1Char('/') + QLatin1String(file);
            QDir().mkpath(QFileInfo(path).path());
            QFile made(path);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            // Each file's content names its own path, so each copy can be traced back to its
            // source.
            made.write(QByteArray("content of ") + file);
        }
        QDir().mkpath(medium_);
        mount_ = std::make_unique<ReadOnlyBindMount>(disc_, medium_);
        // Mounting may need rights the test run lacks; then the test is skipped rather than
        // failed.
        if (!mount_->Error().isEmpty()) GTEST_SKIP() << mount_->Error().toStdString();
        // The list is taken from disc_, the writable folder under the mount, to compare after each
        // run.
        before_ = FilesBelow(disc_);
    }
    // Releases the mount before the fixture's temporary folder is removed.
    void TearDown() override { mount_.reset(); }

    QString Music() const { return medium_ + QStringLiteral("/Music"); }

    QTemporaryDir work_;
    QString disc_, medium_, out_;
    QStringList before_;
    std::unique_ptr<ReadOnlyBindMount> mount_;
};

TEST_F(CliReadOnlyMediumTest, WithoutOutputTheMediumIsRefusedWithAPointerToIt) {
    // Applying in place on the medium is refused with status 2 and no renamed line.
    const CliResult run = RunCli(QStringList(kNumbering) << Music());
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--output"))) << run.err.toStdString();
    EXPECT_TRUE(run.lines.isEmpty());
    EXPECT_EQ(FilesBelow(disc_), before_);
}

TEST_F(CliReadOnlyMediumTest, OutputGetsARenamedMirrorOfTheTreeAndTheSourcesStay) {
    // The counter starts again in each folder: Music gets t1 and t2, Live gets t1 again.
    const CliResult run = RunCli(QStringList(kNumbering) << "--subfolders"
                                                         << "--output" << out_ << Music());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(FilesBelow(disc_), before_);
    // The source file keeps its content as well as its name.
    EXPECT_EQ(Content(disc_ + QStringLiteral("/Music/a.mp3")),
              QByteArray("content of Music/a.mp3"));
    EXPECT_EQ(FilesBelow(out_), QStringList({"Music/Live/t1.mp3", "Music/t1.mp3", "Music/t2.mp3"}));
    EXPECT_EQ(Content(out_ + QStringLiteral("/Music/t2.mp3")),
              QByteArray("content of Music/b.mp3"));
    EXPECT_EQ(Content(out_ + QStringLiteral("/Music/Live/t1.mp3")),
              QByteArray("content of Music/Live/c.mp3"));
    // The left side names the file relative to the given folder, the right side its full place in
    // the output.
    EXPECT_TRUE(run.lines.contains(QStringLiteral("Live/c.mp3 -> ") + out_ +
                                   QStringLiteral("/Music/Live/t1.mp3")))
        << run.lines.join('\n').toStdString();
}

TEST_F(CliReadOnlyMediumTest, ADryRunShowsTheMirrorAndMakesNothing) {
    // mid(1) drops "--apply", and the dry run is asked for instead.
    const CliResult run = RunCli(QStringList(kNumbering).mid(1) << "--subfolders"
                                                                << "--dry-run"
                                                         << "--output" << out_ << Music());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines, QStringList({"a.mp3 -> " + out_ + "/Music/t1.mp3",
                                      "b.mp3 -> " + out_ + "/Music/t2.mp3",
                                      "Live/c.mp3 -> " + out_ + "/Music/Live/t1.mp3"}));
    // A dry run does not even create the output folder.
    EXPECT_FALSE(QFileInfo::exists(out_));
    EXPECT_EQ(FilesBelow(disc_), before_);
}

TEST_F(CliReadOnlyMediumTest, ANameTakenInTheMirrorGivesANumberedName) {
    QDir().mkpath(out_ + QStringLiteral("/Music"));
    QFile earlier(out_ + QStringLiteral("/Music/t1.mp3"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    // Without --subfolders only Music's own files are copied; a.mp3 would be t1.mp3, which exists,
    // so it gets t1(1).mp3 and the earlier file keeps its content.
    const CliResult run = RunCli(QStringList(kNumbering) << "--output" << out_ << Music());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(Content(out_ + QStringLiteral("/Music/t1.mp3")), QByteArray("earlier"));
    EXPECT_EQ(Content(out_ + QStringLiteral("/Music/t1(1).mp3")),
              QByteArray("content of Music/a.mp3"));
}

// Needs no mount: the arguments alone are wrong.
TEST(CliOutputArguments, AFileAsOutputAndOutputWithFormatAreRefused) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QFile file(work.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QDir().mkpath(work.filePath(QStringLiteral("in")));
    QFile(work.filePath(QStringLiteral("in/a.txt"))).open(QIODevice::WriteOnly);

    // An output that names a plain file is refused with status 2.
    const CliResult intoFile =
        RunCli({"--new-suffix", "x", "--output", work.filePath(QStringLiteral("plain")),
                work.filePath("in")});
    EXPECT_EQ(intoFile.status, 2);
    EXPECT_TRUE(intoFile.err.contains(QStringLiteral("not a folder")))
        << intoFile.err.toStdString();

    // --format together with --output is refused with status 2 as well.
    const CliResult withFormat =
        RunCli({"--format", "0", "--output", work.filePath("out"), work.filePath("in")});
    EXPECT_EQ(withFormat.status, 2);
    // Neither refused run made anything: only in/a.txt and plain are there.
    EXPECT_EQ(FilesBelow(work.path()), QStringList({"in/a.txt", "plain"}));
}

}  // namespace
}  // namespace quillon
