#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <ostream>
#include <string>

#include "rename/journal/journal_reader.h"
#include "rename/journal/journal_store.h"
#include "rename/journal/journal_writer.h"
#include "rename/journal/run_journal.h"
#include "temp_tree.h"

namespace quillon {
namespace {

using testing::TempTree;

journal::Move MoveNumber(int n) {
    return {QStringLiteral("/photos/old%1.jpg").arg(n).toUtf8(),
            QStringLiteral("/photos/new%1.jpg").arg(n).toUtf8(),
            7,
            quint64(100 + n),
            false,
            0};
}

// A journal of a run that did not end, with `moves` moves; answers its bytes.
QByteArray WriteUnfinished(const QString& path, int moves) {
    {
        auto writer =
            JournalWriter::Create(path, {1, "/photos", "rename", "--new-prefix x"}, nullptr);
        EXPECT_TRUE(writer);
        for (int n = 1; n <= moves; ++n) writer->Append(MoveNumber(n));
    }  // no Finish: the run did not end
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void Store(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Journals written before stay readable only while the checksum stays the
// standard CRC-32: its check value, and the same sum in pieces as at once.
TEST(Journal, ChecksumIsTheStandardCrc32) {
    EXPECT_EQ(journal::Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(journal::Crc32("", 0), 0u);
    const QByteArray text = QByteArray("/photos/old1.jpg/photos/new1.jpg").repeated(9);
    const quint32 whole = journal::Crc32(text.constData(), text.size());
    EXPECT_EQ(journal::Crc32(text.constData() + 100, text.size() - 100,
                             journal::Crc32(text.constData(), 100)),
              whole);
}

// A move record laid out byte for byte as journals on disk hold it (the
// length, the type, the two paths each after its length, device, inode, the
// copy mark, the source's size, the checksum, the length again, all little
// endian): a later build must read what an earlier one wrote.
TEST(Journal, AMoveRecordKeepsItsLayoutOnDisk) {
    journal::Move move{"/a/x.txt", "/a/y.txt", 0x0102, 0x0A0B0C, true, 5};
    QByteArray encoded;
    journal::EncodeMove(move, &encoded);
    EXPECT_EQ(encoded.toHex().toStdString(),
              "31000000"  // length
              "02"        // a move
              "08000000"
              "2f612f782e747874"  // "/a/x.txt"
              "08000000"
              "2f612f792e747874"  // "/a/y.txt"
              "0201000000000000"
              "0c0b0a0000000000"  // device, inode
              "01"
              "0500000000000000"  // a copy of 5 bytes
              "1aaf253c"          // CRC-32 of type and payload
              "31000000");        // length again
}

TEST(Journal, ARecordCutAtAnyByteOrSpoiledIsLeftOutAndNothingBeforeIt) {
    TempTree tree;
    const QByteArray whole = WriteUnfinished(tree.Path("whole"), 3);
    const std::optional<JournalContents> full = ReadJournal(tree.Path("whole"));
    ASSERT_TRUE(full);
    ASSERT_EQ(full->moves.size(), 3);
    EXPECT_FALSE(full->finished);
    EXPECT_EQ(full->moves[2].newPath, MoveNumber(3).newPath);
    EXPECT_EQ(full->moves[2].inode, 103u);

    qsizetype lastStart = 0;
    ASSERT_TRUE(journal::ReadRecordEndingAt(whole, whole.size(), &lastStart));
    for (qsizetype cut = lastStart; cut < whole.size(); ++cut) {
        // Cut short, and cut short in front of the zeros of a reserved tail.
        for (const QByteArray& bytes : {whole.left(cut), whole.left(cut) + QByteArray(64, '\0')}) {
            Store(tree.Path("cut"), bytes);
            const std::optional<JournalContents> read = ReadJournal(tree.Path("cut"));
            ASSERT_TRUE(read) << cut;
            // Zeros that happen to be the missing bytes (the high bytes of
            // the closing length) make the record whole again: that is no
            // misreading.
            const bool wholeAgain = bytes.startsWith(whole);
            EXPECT_EQ(read->moves.size(), wholeAgain ? 3 : 2) << cut;
            EXPECT_EQ(read->validLength, wholeAgain ? whole.size() : lastStart) << cut;
            EXPECT_EQ(read->tornTail, !wholeAgain && cut > lastStart) << cut;
            if (wholeAgain) {
                EXPECT_EQ(read->moves[2].newPath, MoveNumber(3).newPath);
            }
        }
    }
    for (qsizetype spoiled = lastStart; spoiled < whole.size(); ++spoiled) {
        QByteArray bytes = whole;
        bytes[spoiled] = static_cast<char>(bytes[spoiled] ^ 0x20);
        Store(tree.Path("spoiled"), bytes);
        EXPECT_EQ(ReadJournal(tree.Path("spoiled"))->moves.size(), 2) << spoiled;
    }
}

// A long journal's checksums are checked beside its decoding: a spoiled
// record anywhere ends the reading there, as it would record by record.
struct SpoiledCase {
    const char* name;
    int record;  // 1 to 5000 for a move, 5001 for the closing record, 0 for none
};

void PrintTo(const SpoiledCase& row, std::ostream* out) {
    *out << row.name;
}

class LongJournal : public ::testing::TestWithParam<SpoiledCase> {};

TEST_P(LongJournal, EndsAtTheFirstSpoiledRecord) {
    constexpr int kMoves = 5000;
    TempTree tree;
    {
        auto writer = JournalWriter::Create(tree.Path("j"), {1, "/photos", "rename", "-"}, nullptr);
        ASSERT_TRUE(writer);
        for (int n = 1; n <= kMoves; ++n) writer->Append(MoveNumber(n));
        ASSERT_TRUE(writer->Finish());
    }
    QFile file(tree.Path("j"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // The records' starts, found from the end through their closing lengths.
    QList<qsizetype> starts;
    for (qsizetype end = bytes.size(); starts.size() < kMoves + 1;) {
        qsizetype start = 0;
        ASSERT_TRUE(journal::ReadRecordEndingAt(bytes, end, &start));
        starts.prepend(start);
        end = start;
    }
    const int spoiled = GetParam().record;
    if (spoiled > 0) {
        // A byte of the first path (of the count in the closing record):
        // the record still decodes, only its checksum fails.
        const qsizetype at = starts[spoiled - 1] + 10;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    }
    Store(tree.Path("j"), bytes);

    const std::optional<JournalContents> read = ReadJournal(tree.Path("j"));
    ASSERT_TRUE(read);
    const int kept = spoiled > 0 ? std::min(spoiled - 1, kMoves) : kMoves;
    ASSERT_EQ(read->moves.size(), kept);
    if (kept > 0) {
        EXPECT_EQ(read->moves.last().newPath, MoveNumber(kept).newPath);
    }
    EXPECT_EQ(read->finished.has_value(), spoiled == 0);
    EXPECT_EQ(read->validLength, spoiled > 0 ? starts[spoiled - 1] : bytes.size());
    EXPECT_EQ(read->tornTail, spoiled > 0);
}

INSTANTIATE_TEST_SUITE_P(Journal, LongJournal,
                         ::testing::Values(SpoiledCase{"Intact", 0}, SpoiledCase{"FirstMove", 1},
                                           SpoiledCase{"MoveInTheMiddle", 2500},
                                           SpoiledCase{"LastMove", 5000},
                                           SpoiledCase{"ClosingRecord", 5001}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Journal, AMarkAddedAfterAnInterruptionReplacesTheTornTail) {
    TempTree tree;
    const QByteArray whole = WriteUnfinished(tree.Path("j"), 2);
    Store(tree.Path("j"), whole + QByteArray("\x30\x00\x00", 3));
    ASSERT_TRUE(AppendJournalRecord(tree.Path("j"), journal::EncodeRestored({5}), nullptr));
    const std::optional<JournalContents> read = ReadJournal(tree.Path("j"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->moves.size(), 2);
    EXPECT_TRUE(read->restored);
    EXPECT_FALSE(read->tornTail);
}

// The writer maps a part of the file at a time: records that run across
// the parts, and a journal much longer than one part, read back whole, both
// from a run that ended and from one left as a kill leaves it.
TEST(Journal, LongRecordsAcrossTheMappedPartsReadBackWhole) {
    TempTree tree;
    auto longMove = [](int n) {
        journal::Move move = MoveNumber(n);
        // Lengths that do not divide the mapped part, up to a long path.
        move.oldPath += QByteArray(n * 37 % 4000, 'o');
        move.newPath += QByteArray(n * 53 % 4000, 'n');
        return move;
    };
    constexpr int kMoves = 600;  // about 2.4 MB of records
    for (const bool finish : {true, false}) {
        const QString path = tree.Path(finish ? "ended" : "killed");
        {
            auto writer = JournalWriter::Create(path, {1, "/photos", "rename", "-x"}, nullptr);
            ASSERT_TRUE(writer);
            for (int n = 1; n <= kMoves; ++n) ASSERT_TRUE(writer->Append(longMove(n)));
            if (finish) {
                ASSERT_TRUE(writer->Finish());
            }
        }
        const std::optional<JournalContents> read = ReadJournal(path);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->moves.size(), kMoves);
        for (int n = 1; n <= kMoves; ++n) {
            const journal::Move expected = longMove(n);
            ASSERT_EQ(read->moves[n - 1].oldPath, expected.oldPath) << n;
            ASSERT_EQ(read->moves[n - 1].newPath, expected.newPath) << n;
            ASSERT_EQ(read->moves[n - 1].inode, expected.inode) << n;
        }
        EXPECT_EQ(read->finished.has_value(), finish);
        EXPECT_FALSE(read->tornTail);
    }
}

TEST(Journal, AJournalInUseIsNeitherListedNorMarked) {
    TempTree tree;
    const JournalStore store(tree.Path("journal"));
    RunJournal running(store, {}, true);
    ASSERT_TRUE(running.Ok());
    running.Record(tree.Path("a"), tree.Path("b"));
    EXPECT_TRUE(IsJournalInUse(running.Path()));
    EXPECT_TRUE(store.List().isEmpty());
    QString error;
    EXPECT_FALSE(AppendJournalRecord(running.Path(), journal::EncodeRestored({5}), &error));
    EXPECT_TRUE(running.Finish());
    EXPECT_EQ(store.List().size(), 1);
}

// A record made ahead of its move, on the planning thread, is the record the
// journal writes for the move itself; where it cannot be known ahead it is
// left empty, and the move goes through Record.
TEST(RunJournal, ARecordMadeAheadIsTheRecordOfItsMove) {
    TempTree tree;
    tree.MakeFolder("photos");
    tree.MakeFolder("other");
    const JournalStore store(tree.Path("journal"));
    const QString folder = tree.Path("photos");
    const QString from = folder + "/a b.jpg";
    const QString to = folder + QStringLiteral("/日光.jpg");
    auto movesOf = [&](const QString& path) {
        const std::optional<JournalContents> read = ReadJournal(path);
        EXPECT_TRUE(read);
        return read ? read->moves : QList<journal::Move>();
    };
    RunJournal recorded(store, {}, true);
    recorded.Record(from, to, 4711);
    ASSERT_TRUE(recorded.Finish());
    RunJournal made(store, {2, {}, {}, {}}, true);
    const RunJournal::RecordMaker maker = made.MakerFor(folder);
    ASSERT_TRUE(maker);
    QByteArray record;
    maker(from, to, 4711, &record);
    ASSERT_FALSE(record.isEmpty());
    made.RecordMade(record);
    ASSERT_TRUE(made.Finish());
    const QList<journal::Move> expected = movesOf(recorded.Path());
    const QList<journal::Move> got = movesOf(made.Path());
    ASSERT_EQ(got.size(), 1);
    ASSERT_EQ(expected.size(), 1);
    EXPECT_EQ(got[0].oldPath, expected[0].oldPath);
    EXPECT_EQ(got[0].newPath, expected[0].newPath);
    EXPECT_EQ(got[0].device, expected[0].device);
    EXPECT_EQ(got[0].inode, 4711u);
    EXPECT_EQ(got[0].inode, expected[0].inode);
    EXPECT_FALSE(got[0].copy);

    // No listed number, another folder, no change of name: nothing ahead.
    maker(from, to, 0, &record);
    EXPECT_TRUE(record.isEmpty());
    maker(from, tree.Path("other/a.jpg"), 4711, &record);
    EXPECT_TRUE(record.isEmpty());
    maker(from, from, 4711, &record);
    EXPECT_TRUE(record.isEmpty());
}

TEST(JournalStore, RunsThatDidNotEndAreFoundAndSettling) {
    TempTree tree;
    const JournalStore store(tree.Path("journal"));
    QDir().mkpath(store.Folder());
    WriteUnfinished(store.NewJournalPath(1000), 4);
    WriteUnfinished(store.NewJournalPath(2000), 0);  // killed before its first rename
    const QList<JournalSummary> unfinished = store.Unfinished();
    ASSERT_EQ(unfinished.size(), 1);
    EXPECT_EQ(unfinished[0].moves, 4u);
    EXPECT_EQ(unfinished[0].header.startFolder, "/photos");

    ASSERT_TRUE(store.Settle(unfinished[0].path));
    EXPECT_TRUE(store.Unfinished().isEmpty());
    const std::optional<JournalSummary> latest = store.LatestRestorable();
    ASSERT_TRUE(latest);
    EXPECT_TRUE(latest->finished);
    EXPECT_TRUE(latest->afterInterruption);
    EXPECT_EQ(latest->moves, 4u);
}

TEST(JournalStore, KeepsTheNewestFiftyAndOnlyWhatIsKept) {
    TempTree tree;
    TempTree files;
    const JournalStore store(tree.Path("journal"));
    auto run = [&](qint64 time, bool keep, bool moved) {
        RunJournal journal(store, {time, "/f", "rename", ""}, keep);
        if (moved) journal.Record(files.Path("old"), files.Path("new"));
        return journal.Finish();
    };
    EXPECT_FALSE(run(1, false, true));  // the box unticked
    EXPECT_FALSE(run(2, true, false));  // nothing moved
    EXPECT_TRUE(store.List().isEmpty());
    for (qint64 time = 10; time < 10 + JournalStore::kKept + 3; ++time)
        run(time * 1000, true, true);
    const QList<JournalSummary> kept = store.List();
    ASSERT_EQ(kept.size(), JournalStore::kKept);
    EXPECT_EQ(kept.first().header.timeMs, (10 + JournalStore::kKept + 2) * 1000);
    EXPECT_EQ(kept.last().header.timeMs, 13 * 1000);
}

}  // namespace
}  // namespace quillon
