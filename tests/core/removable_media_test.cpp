/*
 * Runs each test on both a FAT and an exFAT image, skipping it when the image cannot be made. The
 * fixture's helpers write, read and list files in the image. One test runs case-only renames
 * through the command-line program, checking each dry run against its real run, then an undo.
 * Another predicts name clashes with a FolderSimulation and then repeats each move with the disk
 * mover, requiring both to give the numbered name the case-ignoring file system allows.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "cli_runner.h"
#include "fat_image.h"
#include "temp_tree.h"
#include "rename/moving/case_folded_names.h"
#include "rename/moving/file_mover.h"
#include "rename/moving/folder_simulation.h"

namespace quillon {
namespace {

using testing::FatImage;

// The lines of one run; a failed or hung run adds its status, so the
// comparison fails and shows it.
QStringList RunCli(const QStringList& arguments) {
    const testing::CliRun run = testing::RunCli(arguments);
    QStringList lines = run.lines();
    // A nonzero exit status is appended as an extra line, so the comparison fails and shows it.
    if (run.status != 0) lines << QStringLiteral("<exit %1>").arg(run.status);
    return lines;
}

class RemovableMedia : public ::testing::TestWithParam<FatImage::Kind> {
  protected:
    void SetUp() override {
        // An empty Error() means the image is ready; otherwise the reason is shown in the skip.
        if (!image.Error().isEmpty()) GTEST_SKIP() << image.Error().toStdString();
    }
    void Write(const QString& name, const QByteArray& content) const {
        QFile file(image.Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray Read(const QString& name) const {
        QFile file(image.Path(name));
        // A missing file reads as "<missing>", so a comparison fails visibly instead of matching
        // empty content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList Names() const {
        // Hidden files are included, and sorting makes the list comparable with the expected
        // names.
        QStringList names = QDir(image.Path()).entryList(QDir::Files | QDir::Hidden);
        std::sort(names.begin(), names.end());
        return names;
    }

    FatImage image{GetParam()};
};

TEST_P(RemovableMedia, TheFileSystemIsSeenToIgnoreCase) {
    Write("Photo.JPG", "x");
    EXPECT_TRUE(FolderIgnoresCase(image.Path(), {"Photo.JPG"}));
}

// Lower, upper and lower case again through the command-line program, each
// run after its dry run, which must have said exactly what the run did.
TEST_P(RemovableMedia, CaseRunsGiveThePlainNamesRunAfterRun) {
    Write("IMG_0001.JPG", "one");
    Write("IMG_0002.JPG", "two");
    Write("Notes.txt", "notes");
    const QStringList lower{"img_0001.jpg", "img_0002.jpg", "notes.txt"};
    const QStringList upper{"IMG_0001.JPG", "IMG_0002.JPG", "NOTES.TXT"};
    testing::TempTree journals;
    // Operation "0" is expected to give lower case and "1" upper case. All runs journal into the
    // same folder, so the undo below finds the last run.
    for (const auto& [operation, expected] :
         {std::pair{"0", lower}, std::pair{"1", upper}, std::pair{"0", lower}}) {
        SCOPED_TRACE(operation);
        const QStringList planned = RunCli({"--format", operation, "--dry-run", image.Path()});
        const QStringList done = RunCli({"--format", operation, "--apply", "--journal-folder",
                                         journals.Path(), image.Path()});
        // The dry run must print exactly the lines the real run prints.
        EXPECT_EQ(planned, done);
        EXPECT_EQ(Names(), expected);
    }
    // The last run taken back: its case changes go back the same two-step way.
    const QStringList undone =
        RunCli({"--undo", "--apply", "--journal-folder", journals.Path()});
    // Undoing the last lower-case run gives back the upper-case names, one output line per file.
    EXPECT_EQ(undone.size(), 3) << undone.join('\n').toStdString();
    EXPECT_EQ(Names(), upper);
    // After a final lower-case run, each file must still hold its own content under its lower-case
    // name.
    RunCli({"--format", "0", "--apply", "--journal-folder", journals.Path(), image.Path()});
    EXPECT_EQ(Read("img_0001.jpg"), "one");
    EXPECT_EQ(Read("img_0002.jpg"), "two");
    EXPECT_EQ(Read("notes.txt"), "notes");
}

struct ClashCase {
    const char* name;
    QStringList files;
    QString from;
    QString to;
    QString expected;
};

// Every case is predicted by a simulation of the folder first, then done on
// the disk: both must give the name the file system allows.
TEST_P(RemovableMedia, ClashesAreTheFileSystemsClashes) {
    // Because case is ignored, A.TXT clashes with a.txt and becomes A(1).TXT, or A(2).TXT when
    // A(1).TXT exists. In the last case, b.txt clashes with B.TXT, and b(1).txt matches only the
    // moving file's own entry, so it counts as free.
    const ClashCase cases[] = {
        {"case change of the file itself",
         {"IMG_0001.JPG"},
         "IMG_0001.JPG",
         "img_0001.jpg",
         "img_0001.jpg"},
        {"another file in another case", {"x.txt", "a.txt"}, "x.txt", "A.TXT", "A(1).TXT"},
        {"numbered names in another case",
         {"x.txt", "a.txt", "A(1).TXT"},
         "x.txt",
         "A.TXT",
         "A(2).TXT"},
        {"the file's own entry as the first free numbered name",
         {"B.TXT", "B(1).TXT"},
         "B(1).TXT",
         "b.txt",
         "b(1).txt"},
    };
    for (const ClashCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The folder is emptied for each case. Each file holds its own name as content, so Read
        // shows which file arrived.
        for (const QString& name : QDir(image.Path()).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(image.Path(name)));
        for (const QString& name : row.files) Write(name, name.toUtf8());

        // The prediction is made before the real move changes the folder.
        FolderSimulation simulation;
        const RenameResult planned =
            simulation.Mover().Move(image.Path(row.from), image.Path(row.to));
        IndexedDiskFileMover disk;
        const RenameResult done = disk.Move(image.Path(row.from), image.Path(row.to));
        ASSERT_TRUE(done.ok) << done.error.toStdString();
        EXPECT_EQ(planned.finalPath, image.Path(row.expected));
        EXPECT_EQ(done.finalPath, image.Path(row.expected));
        EXPECT_EQ(Read(row.expected), row.from.toUtf8());
        // The move neither loses nor adds a file.
        EXPECT_EQ(Names().size(), row.files.size());
        EXPECT_TRUE(Names().contains(row.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Media, RemovableMedia,
                         ::testing::Values(FatImage::Kind::Fat, FatImage::Kind::Exfat),
                         [](const ::testing::TestParamInfo<FatImage::Kind>& info) {
                             return info.param == FatImage::Kind::Fat ? "Fat" : "Exfat";
                         });

}  // namespace
}  // namespace quillon
