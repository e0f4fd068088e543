#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>

#include "fat_image.h"
#include "rename/case_folded_names.h"
#include "rename/file_mover.h"
#include "rename/folder_simulation.h"

namespace quillon {
namespace {

using testing::FatImage;

QString BuiltCli() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
           QStringLiteral("/quillon-cli");
}

QStringList RunCli(const QStringList& arguments) {
    QProcess process;
    process.start(BuiltCli(), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return {QStringLiteral("<no answer in 60 seconds>")};
    }
    QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (process.exitCode() != 0) lines << QStringLiteral("<exit %1>").arg(process.exitCode());
    return lines;
}

class RemovableMedia : public ::testing::TestWithParam<FatImage::Kind> {
  protected:
    void SetUp() override {
        if (!image.Error().isEmpty()) GTEST_SKIP() << image.Error().toStdString();
    }
    void Write(const QString& name, const QByteArray& content) const {
        QFile file(image.Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray Read(const QString& name) const {
        QFile file(image.Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList Names() const {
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
    for (const auto& [operation, expected] :
         {std::pair{"0", lower}, std::pair{"1", upper}, std::pair{"0", lower}}) {
        SCOPED_TRACE(operation);
        const QStringList planned = RunCli({"--format", operation, "--dry-run", image.Path()});
        const QStringList done = RunCli({"--format", operation, image.Path()});
        EXPECT_EQ(planned, done);
        EXPECT_EQ(Names(), expected);
    }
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
        for (const QString& name : QDir(image.Path()).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(image.Path(name)));
        for (const QString& name : row.files) Write(name, name.toUtf8());

        FolderSimulation simulation;
        const RenameResult planned =
            simulation.Mover().Move(image.Path(row.from), image.Path(row.to));
        IndexedDiskFileMover disk;
        const RenameResult done = disk.Move(image.Path(row.from), image.Path(row.to));
        ASSERT_TRUE(done.ok) << done.error.toStdString();
        EXPECT_EQ(planned.finalPath, image.Path(row.expected));
        EXPECT_EQ(done.finalPath, image.Path(row.expected));
        EXPECT_EQ(Read(row.expected), row.from.toUtf8());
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
