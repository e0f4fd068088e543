#include "rename/journal/journal_restore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "files_below.h"
#include "format/format_run.h"
#include "platform/codepage.h"
#include "rename/listing/file_filter.h"
#include "rename/moving/file_mover.h"
#include "rename/moving/folder_simulation.h"
#include "rename/journal/journal_reader.h"
#include "rename/journal/journal_writer.h"
#include "rename/engine/rename_files.h"
#include "rename/journal/run_journal.h"
#include "temp_tree.h"

namespace quillon {
namespace {

using testing::FilesBelow;
using testing::TempTree;

// A folder of files, a journal folder, and runs recorded in a journal.
class JournalRestore : public ::testing::Test {
  protected:
    JournalStore Store() const { return JournalStore(journals_.Path("journal")); }

    // Renames the listed files of the folder by `options`, every move in a
    // kept journal; answers the journal's path.
    QString RenameRecorded(const QStringList& names, const RenameOptions& options,
                           const QString& folder = {}, const QString& target = {}) {
        const JournalStore store = Store();
        RunJournal journal(store, {0, QFile::encodeName(files_.Path()), "rename", ""}, true);
        EXPECT_TRUE(journal.Ok()) << journal.Error().toStdString();
        FixedAnswerHost host;
        RenameContext context{*mover_, host};
        context.onFile = [&](const FileOutcome& file) {
            if (file.ok) journal.Record(file.oldPath, file.finalPath, file.listedInode);
        };
        RenameFiles(names, folder.isEmpty() ? files_.Path() : folder, options, 1, target, context,
                    listedInodes_.empty() ? nullptr : &listedInodes_);
        EXPECT_TRUE(journal.Finish());
        return journal.Path();
    }

    RestoreReport Restore(const QString& journal, QList<RestoreItem>* items = nullptr,
                          bool apply = true) {
        RestoreOptions options;
        options.apply = apply;
        options.calls = calls_;
        options.onItem = [items](const RestoreItem& item) {
            if (items) items->append(item);
        };
        return RestoreJournal(journal, options);
    }

    QStringList Contents() const {
        QStringList contents;
        for (const QString& name : FilesBelow(files_.Path()))
            contents << name + QLatin1Char('=') + QString::fromUtf8(files_.Read(name));
        return contents;
    }

    // The listing's inode numbers of the names a run is given, as the
    // command line passes them to its journal; empty: looked up per file.
    std::vector<quint64> listedInodes_;
    TempTree files_;
    TempTree journals_;
    std::unique_ptr<FileMover> mover_ = std::make_unique<IndexedDiskFileMover>();
    FileSystemCalls* calls_ = nullptr;
};

RenameOptions PrefixReplace(const char* prefix, bool noCounter = true) {
    RenameOptions options;
    options.what = WhatToChange::Prefix;
    options.prefixMode = PrefixMode::Replace;
    options.newPrefix = QString::fromUtf8(prefix);
    options.noCounter = noCounter;
    return options;
}

TEST_F(JournalRestore, NumberedNamesOfAClashGoBackAndTheTakenNameIsUntouched) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "trip.jpg"}) files_.Write(name, name);
    const QStringList before = Contents();
    const QString journal = RenameRecorded({"a.jpg", "b.jpg", "c.jpg"}, PrefixReplace("trip"));
    ASSERT_EQ(FilesBelow(files_.Path()),
              QStringList({"trip(1).jpg", "trip(2).jpg", "trip(3).jpg", "trip.jpg"}));

    const RestoreReport report = Restore(journal);
    EXPECT_EQ(report.end, RestoreReport::End::Done);
    EXPECT_EQ(report.restored, 3);
    EXPECT_EQ(report.leftAlone, 0);
    EXPECT_FALSE(report.interrupted);
    EXPECT_EQ(Contents(), before);
}

TEST_F(JournalRestore, AChainOfNamesGoesBackNewestFirstAndThePreviewSaysSo) {
    // b.txt -> c.txt frees b.txt for a.txt: only the reverse order undoes it.
    files_.Write("a.txt", "a");
    files_.Write("b.txt", "b");
    const QString journal = files_.Path("journal-a");
    {
        auto writer = JournalWriter::Create(journal, {}, nullptr);
        ASSERT_TRUE(writer);
        for (const auto& [from, to] : {std::pair{"b.txt", "c.txt"}, std::pair{"a.txt", "b.txt"}}) {
            ASSERT_EQ(QFile::rename(files_.Path(from), files_.Path(to)), true);
            struct stat info {};
            ASSERT_EQ(::lstat(QFile::encodeName(files_.Path(to)).constData(), &info), 0);
            writer->Append({QFile::encodeName(files_.Path(from)),
                            QFile::encodeName(files_.Path(to)), info.st_dev, info.st_ino, false,
                            0});
        }
        writer->Finish();
    }
    QFile::rename(journal, journals_.Path("chain.qjournal"));

    QList<RestoreItem> planned;
    const RestoreReport preview = Restore(journals_.Path("chain.qjournal"), &planned, false);
    EXPECT_EQ(preview.restored, 2);
    EXPECT_EQ(FilesBelow(files_.Path()), QStringList({"b.txt", "c.txt"}));
    ASSERT_EQ(planned.size(), 2);
    EXPECT_EQ(planned[0].from, files_.Path("b.txt"));
    EXPECT_EQ(planned[0].to, files_.Path("a.txt"));

    EXPECT_EQ(Restore(journals_.Path("chain.qjournal")).restored, 2);
    EXPECT_EQ(Contents(), QStringList({"a.txt=a", "b.txt=b"}));
}

FolderListing Listed(const QString& folder) {
    return ListMatchingFiles(FolderHandle::Open(folder), FilePattern(), nullptr, true);
}

ino_t InodeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The command line takes each file's identity from the folder's listing
// rather than asking for it after the move: the journal must hold what a
// lookup of the moved file gives, and a restore must take every file back.
TEST_F(JournalRestore, InodesFromTheListingIdentifyTheMovedFiles) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) files_.Write(name, name);
    const FolderListing listing = Listed(files_.Path());
    ASSERT_EQ(listing.inodes.size(), 3u);
    listedInodes_ = listing.inodes;
    const QString journal = RenameRecorded(listing.names, PrefixReplace("x", false));

    const std::optional<JournalContents> contents = ReadJournal(journal);
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->moves.size(), 3);
    for (const journal::Move& move : contents->moves) {
        struct stat info {};
        ASSERT_EQ(::lstat(move.newPath.constData(), &info), 0) << move.newPath.constData();
        EXPECT_EQ(move.inode, info.st_ino) << move.newPath.constData();
        EXPECT_EQ(move.device, info.st_dev) << move.newPath.constData();
    }
    EXPECT_EQ(Restore(journal).restored, 3);
    EXPECT_EQ(Contents(), QStringList({"a.jpg=a.jpg", "b.jpg=b.jpg", "c.jpg=c.jpg"}));
}

// Names beyond ASCII are recorded in the bytes the file system holds, and
// go back to exactly those bytes.
TEST_F(JournalRestore, NamesBeyondAsciiAreRecordedAndRestoredByteForByte) {
    for (const char* name : {"夏天 é.jpg", "𠀀.jpg"}) files_.Write(name, name);
    const QStringList before = Contents();
    const QString journal = RenameRecorded({QStringLiteral("夏天 é.jpg"), QStringLiteral("𠀀.jpg")},
                                           PrefixReplace("照片", false));

    const std::optional<JournalContents> contents = ReadJournal(journal);
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->moves.size(), 2);
    EXPECT_EQ(contents->moves[0].oldPath, QFile::encodeName(files_.Path("夏天 é.jpg")));
    EXPECT_EQ(contents->moves[0].newPath, QFile::encodeName(files_.Path("照片1.jpg")));
    EXPECT_EQ(contents->moves[1].oldPath, QFile::encodeName(files_.Path("𠀀.jpg")));
    EXPECT_EQ(Restore(journal).restored, 2);
    EXPECT_EQ(Contents(), before);
}

// Another program replaced a file between the listing and the run: the run
// renamed the new file, but the journal names the listed one. The restore
// must then leave that file where it is rather than take the wrong one back.
TEST_F(JournalRestore, AFileReplacedAfterTheListingIsLeftWhereTheRunPutIt) {
    files_.Write("a.jpg", "a");
    files_.Write("b.jpg", "b");
    const FolderListing listing = Listed(files_.Path());
    listedInodes_ = listing.inodes;
    files_.Write("b.jpg.new", "new b");
    ASSERT_EQ(::rename(QFile::encodeName(files_.Path("b.jpg.new")).constData(),
                       QFile::encodeName(files_.Path("b.jpg")).constData()),
              0);
    ASSERT_NE(InodeOf(files_.Path("b.jpg")), listing.inodes[1]);
    const QString journal = RenameRecorded(listing.names, PrefixReplace("x", false));
    ASSERT_EQ(FilesBelow(files_.Path()), QStringList({"x1.jpg", "x2.jpg"}));

    QList<RestoreItem> items;
    const RestoreReport report = Restore(journal, &items);
    EXPECT_EQ(report.restored, 1);
    EXPECT_EQ(report.leftAlone, 1);
    EXPECT_EQ(Contents(), QStringList({"a.jpg=a", "x2.jpg=new b"}));
}

// What happened to the renamed file b.jpg -> x.jpg after the run.
struct LaterChange {
    const char* label;
    std::function<void(const TempTree&)> change;
    RestoreOutcome outcome;
    QStringList after;  // the folder after the restore
};

class JournalRestoreAfterChange : public JournalRestore,
                                  public ::testing::WithParamInterface<LaterChange> {};

TEST_P(JournalRestoreAfterChange, LeavesTheFileAloneAndSaysWhy) {
    const LaterChange& row = GetParam();
    files_.Write("a.jpg", "a");
    files_.Write("b.jpg", "b");
    const QString journal = RenameRecorded({"a.jpg", "b.jpg"}, PrefixReplace("x"));
    ASSERT_EQ(FilesBelow(files_.Path()), QStringList({"x(1).jpg", "x.jpg"}));
    row.change(files_);

    QList<RestoreItem> items;
    const RestoreReport report = Restore(journal, &items);
    EXPECT_EQ(report.restored, 1);
    EXPECT_EQ(report.leftAlone, 1);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].outcome, row.outcome);
    EXPECT_EQ(items[0].from, files_.Path("x(1).jpg"));
    EXPECT_EQ(items[1].outcome, RestoreOutcome::Restored);
    EXPECT_EQ(Contents(), row.after);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, JournalRestoreAfterChange,
    ::testing::Values(LaterChange{"Deleted",
                                  [](const TempTree& t) { QFile::remove(t.Path("x(1).jpg")); },
                                  RestoreOutcome::Missing,
                                  {"a.jpg=a"}},
                      LaterChange{"ReplacedBySaving",
                                  [](const TempTree& t) {
                                      // As editors save: a new file renamed over the old one.
                                      t.Write("x(1).jpg.tmp", "new");
                                      ::rename(
                                          QFile::encodeName(t.Path("x(1).jpg.tmp")).constData(),
                                          QFile::encodeName(t.Path("x(1).jpg")).constData());
                                  },
                                  RestoreOutcome::Replaced,
                                  {"a.jpg=a", "x(1).jpg=new"}},
                      LaterChange{"OldNameTaken",
                                  [](const TempTree& t) { t.Write("b.jpg", "someone"); },
                                  RestoreOutcome::OldNameTaken,
                                  {"a.jpg=a", "b.jpg=someone", "x(1).jpg=b"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(JournalRestore, IsAppliedOnceOnly) {
    files_.Write("a.txt", "a");
    const QString journal = RenameRecorded({"a.txt"}, PrefixReplace("z"));
    EXPECT_EQ(Restore(journal).restored, 1);
    files_.Write("z.txt", "another z");
    const RestoreReport again = Restore(journal);
    EXPECT_EQ(again.end, RestoreReport::End::AlreadyRestored);
    EXPECT_EQ(Contents(), QStringList({"a.txt=a", "z.txt=another z"}));
    EXPECT_FALSE(Store().LatestRestorable().has_value());
}

// A long journal has its names worked out ahead of the restore's looks and
// renames: every file is still taken in turn, newest move first, and judged
// on the disk as it is at its turn. Each of the run's moves freed the name
// the next one took, so only that order undoes them; a file replaced near
// the end stops the chain there. The preview answers as the restore does.
TEST_F(JournalRestore, ALongChainGoesBackInTurnAndThePreviewAgrees) {
    constexpr int kFiles = 2000;
    auto name = [](int k) { return QStringLiteral("n%1.txt").arg(k, 4, 10, QLatin1Char('0')); };
    for (int k = 1; k <= kFiles; ++k) files_.Write(name(k), QByteArray::number(k));
    // The device as the journal keeps it: the folder's.
    struct stat folder {};
    ASSERT_EQ(::lstat(QFile::encodeName(files_.Path()).constData(), &folder), 0);
    const QString journal = journals_.Path("chain.qjournal");
    {
        auto writer = JournalWriter::Create(journal, {}, nullptr);
        ASSERT_TRUE(writer);
        for (int k = kFiles; k >= 1; --k) {
            ASSERT_TRUE(QFile::rename(files_.Path(name(k)), files_.Path(name(k + 1))));
            writer->Append({QFile::encodeName(files_.Path(name(k))),
                            QFile::encodeName(files_.Path(name(k + 1))), folder.st_dev,
                            quint64(InodeOf(files_.Path(name(k + 1)))), false, 0});
        }
        ASSERT_TRUE(writer->Finish());
    }
    // Another file put in the place of the one at n1990.txt (made first, so
    // it cannot take the freed inode number).
    constexpr int kReplaced = 1990;
    files_.Write("another.tmp", "another");
    ASSERT_EQ(::rename(QFile::encodeName(files_.Path("another.tmp")).constData(),
                       QFile::encodeName(files_.Path(name(kReplaced))).constData()),
              0);

    QList<RestoreItem> previewed;
    const RestoreReport preview = Restore(journal, &previewed, false);
    QList<RestoreItem> restored;
    const RestoreReport report = Restore(journal, &restored);
    ASSERT_EQ(restored.size(), kFiles);
    ASSERT_EQ(previewed.size(), kFiles);
    for (int i = 0; i < kFiles; ++i) {
        const int k = i + 1;  // newest move first: the one of file 1
        const RestoreOutcome expected = k < kReplaced - 1    ? RestoreOutcome::Restored
                                        : k == kReplaced - 1 ? RestoreOutcome::Replaced
                                                             : RestoreOutcome::OldNameTaken;
        ASSERT_EQ(restored[i].from, files_.Path(name(k + 1))) << k;
        ASSERT_EQ(restored[i].to, files_.Path(name(k))) << k;
        ASSERT_EQ(restored[i].outcome, expected) << k;
        ASSERT_EQ(previewed[i].outcome, expected) << k;
    }
    EXPECT_EQ(report.restored, kReplaced - 2);
    EXPECT_EQ(report.leftAlone, kFiles - (kReplaced - 2));
    EXPECT_EQ(preview.restored, report.restored);
    for (int k = 1; k < kReplaced - 1; ++k)
        ASSERT_EQ(files_.Read(name(k)), QByteArray::number(k)) << k;
    EXPECT_EQ(files_.Read(name(kReplaced)), "another");
    EXPECT_EQ(files_.Read(name(kFiles + 1)), QByteArray::number(kFiles));
}

TEST_F(JournalRestore, AFormatRunGoesBack) {
    SetSystemCodePageForTesting(QStringLiteral("GB18030"));
    files_.MakeFolder("Trip");
    for (const char* name : {"a.JPG", "b.jpg", "c.png"})
        files_.Write(QStringLiteral("Trip/") + name, name);
    const QStringList before = Contents();
    RunJournal journal(Store(), {0, QFile::encodeName(files_.Path()), "format 11", ""}, true);
    FormatRunServices services;
    services.isOptical = [](const QString&) { return false; };
    services.onFile = [&](const FormatFileOutcome& file) {
        if (file.ok) journal.Record(file.oldPath, file.finalPath);
    };
    FormatRunOptions options;
    options.operationIndex = 11;
    options.folder = files_.Path("Trip");
    FixedAnswerHost host;
    RunFormatName(options, services, host);
    journal.Finish();
    ASSERT_EQ(FilesBelow(files_.Path("Trip")),
              QStringList({"Trip(1).jpg", "Trip.jpg", "Trip.png"}));

    EXPECT_EQ(Restore(journal.Path()).restored, 3);
    EXPECT_EQ(Contents(), before);
    SetSystemCodePageForTesting(QString());
}

// A medium whose files cannot be deleted: a move off it leaves a copy.
class ReadOnlyMedium : public FileSystemCalls {
  public:
    explicit ReadOnlyMedium(QString root) : root_(QFile::encodeName(std::move(root))) {}
    int Unlink(const FileRef& file) override {
        return file.path.startsWith(root_) ? EROFS : FileSystemCalls::Unlink(file);
    }

  private:
    QByteArray root_;
};

// The original after the run, and what the restore does with its copy.
struct MediumCase {
    const char* label;
    std::function<void(const QString& original)> change;
    RestoreOutcome outcome;
    bool copyStays;
};

class JournalRestoreOfCopies : public JournalRestore,
                               public ::testing::WithParamInterface<MediumCase> {};

TEST_P(JournalRestoreOfCopies, RemovesACopyOnlyWhileItsOriginalIsSound) {
    // The copy lands on another file system, as a move off a CD does.
    QTemporaryDir medium(QStringLiteral("/dev/shm/quillon-medium-XXXXXX"));
    struct stat here {
    }, there{};
    if (!medium.isValid() || ::stat(QFile::encodeName(files_.Path()).constData(), &here) != 0 ||
        ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev) {
        GTEST_SKIP() << "needs /dev/shm on a file system of its own";
    }
    const MediumCase& row = GetParam();
    ReadOnlyMedium calls(medium.path());
    mover_ = std::make_unique<DiskFileMover>(calls);
    const QString original = medium.filePath("song.mp3");
    {
        QFile file(original);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("music");
    }
    const QString journal =
        RenameRecorded({"song.mp3"}, PrefixReplace("track"), medium.path(), files_.Path());
    ASSERT_EQ(FilesBelow(files_.Path()), QStringList({"track.mp3"}));
    ASSERT_TRUE(QFile::exists(original));
    row.change(original);

    QList<RestoreItem> items;
    Restore(journal, &items);
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items[0].copy);
    EXPECT_EQ(items[0].outcome, row.outcome);
    EXPECT_EQ(files_.Has("track.mp3"), row.copyStays);
}

INSTANTIATE_TEST_SUITE_P(Rows, JournalRestoreOfCopies,
                         ::testing::Values(MediumCase{"OriginalInPlace", [](const QString&) {},
                                                      RestoreOutcome::CopyRemoved, false},
                                           MediumCase{"MediumGone",
                                                      [](const QString& o) { QFile::remove(o); },
                                                      RestoreOutcome::OriginalChanged, true},
                                           MediumCase{"OriginalOfAnotherSize",
                                                      [](const QString& o) {
                                                          QFile file(o);
                                                          file.open(QIODevice::Append);
                                                          file.write(" and more");
                                                      },
                                                      RestoreOutcome::OriginalChanged, true}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quillon
