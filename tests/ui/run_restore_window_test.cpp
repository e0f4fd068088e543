#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "core/cli_runner.h"
#include "core/files_below.h"
#include "core/scoped_mount.h"
#include "lang/message_catalogue.h"
#include "lang/message_numbers.h"
#include "rename/journal/journal_writer.h"
#include "ui/folder_list_box.h"
#include "ui/restore_names_window.h"
#include "window_test_support.h"

namespace quillon::testing {
namespace {

class RestoreWindowTest : public WindowFixture {
  protected:
    // Prefix only, replaced by "n" and a counter, over the work folder.
    void ChooseNumbering() {
        Ui().Dir3->SetPath(WorkFolder());
        Ui().Combo3->setEditText(QStringLiteral("*.*"));
        Ui().Option1[0]->click();
        Ui().Option2[0]->click();
        Ui().Txtnewprefix->setText(QStringLiteral("n"));
        Ui().TxtIncrement->setText(QStringLiteral("1"));
    }

    QString JournalFolder() const { return ProgramDir() + QStringLiteral("/journal"); }
    const ScriptedMessageBoxes::Shown& LastBox() { return Boxes().ShownBoxes().back(); }
};

TEST_F(RestoreWindowTest, TickedBoxKeepsTheRunAndTheMenuRestoresTheFolderExactly) {
    for (const char* name : {"a.txt", "b.txt", "sub/c.txt"}) MakeFile(QString::fromLatin1(name));
    const QStringList before = FilesBelow(WorkFolder());
    Form();
    EXPECT_FALSE(Ui().mnuRestore->isEnabled());
    Ui().Check4->click();
    EXPECT_EQ(Setting(kBackupSettingKey), QStringLiteral("1"));
    ChooseNumbering();
    Boxes().Script(Answer::Yes);
    Ui().CmdRenamer->click();
    ASSERT_EQ(FilesBelow(WorkFolder()), QStringList({"n1.txt", "n2.txt", "sub/c.txt"}));
    ASSERT_TRUE(Ui().mnuRestore->isEnabled());

    Boxes().Script(Answer::Yes);
    Ui().mnuRestore->trigger();
    const auto& shown = Boxes().ShownBoxes();
    ASSERT_GE(shown.size(), 2u);
    const QString question = shown[shown.size() - 2].text;
    EXPECT_TRUE(question.contains(WorkFolder())) << question.toStdString();
    EXPECT_TRUE(question.contains(GetMessage(msg::kRestoreCountLabel) + QStringLiteral("2")))
        << question.toStdString();
    EXPECT_TRUE(LastBox().text.contains(GetMessage(msg::kRestoredCount) + QStringLiteral("2")))
        << LastBox().text.toStdString();
    EXPECT_EQ(FilesBelow(WorkFolder()), before);
    EXPECT_FALSE(Ui().mnuRestore->isEnabled());
}

// Unticked, the box still keeps the latest run's journal, so the most
// common mistake, a wrong run from the window, can be taken back; the run
// before it goes once the newer one has its journal. The command line takes
// it back as well as the menu does.
// Catches: the window deleting an unticked run's journal at its end, and
// keeping every run's journal while the box is unticked.
TEST_F(RestoreWindowTest, UntickedBoxKeepsTheLatestRunOnly) {
    WriteSetting(kBackupSettingKey, QStringLiteral("0"));
    MakeFile(QStringLiteral("a.txt"));
    MakeFile(QStringLiteral("b.txt"));
    Form();
    EXPECT_FALSE(Ui().Check4->isChecked());
    ChooseNumbering();
    Boxes().Script(Answer::Yes);
    Ui().CmdRenamer->click();
    ASSERT_EQ(FilesBelow(WorkFolder()), QStringList({"n1.txt", "n2.txt"}));
    const QStringList first = QDir(JournalFolder()).entryList(QDir::Files);
    ASSERT_EQ(first.size(), 1) << first.join(' ').toStdString();
    EXPECT_TRUE(Ui().mnuRestore->isEnabled());

    Ui().Txtnewprefix->setText(QStringLiteral("m"));
    Boxes().Script(Answer::Yes);
    Ui().CmdRenamer->click();
    ASSERT_EQ(FilesBelow(WorkFolder()), QStringList({"m1.txt", "m2.txt"}));
    const QStringList second = QDir(JournalFolder()).entryList(QDir::Files);
    ASSERT_EQ(second.size(), 1) << second.join(' ').toStdString();
    EXPECT_NE(second, first);

    const CliRun undone = RunCli({QStringLiteral("--undo"), QStringLiteral("--apply"),
                                  QStringLiteral("--journal-folder"), JournalFolder()});
    EXPECT_EQ(undone.status, 0) << undone.err.toStdString();
    EXPECT_EQ(FilesBelow(WorkFolder()), QStringList({"n1.txt", "n2.txt"}));
}

// The journal's folder fills up half way: the run stops after the file in
// hand instead of renaming on without a record, the user is told, and what
// was recorded stays restorable, whatever the backup box says.
TEST_F(RestoreWindowTest, AJournalThatCannotGrowStopsTheRunAndIsKept) {
    ASSERT_TRUE(QDir().mkpath(JournalFolder()));
    // Room for the journal's first megabyte, not for its second.
    ScopedMount small(QStringLiteral("tmpfs"), JournalFolder(), "tmpfs", 0, "size=1200k");
    if (!small.Error().isEmpty()) GTEST_SKIP() << small.Error().toStdString();
    const int count = 5000;
    const QString longName(200, QLatin1Char('x'));
    for (int i = 0; i < count; ++i)
        MakeFile(longName + QStringLiteral("%1.txt").arg(i, 4, 10, QLatin1Char('0')));
    WriteSetting(kBackupSettingKey, QStringLiteral("0"));
    Form();
    ChooseNumbering();
    Boxes().Script(Answer::Yes);
    Ui().CmdRenamer->click();

    const QStringList after = FilesBelow(WorkFolder());
    ASSERT_EQ(after.size(), count);
    const auto renamed = std::count_if(after.begin(), after.end(),
                                       [](const QString& name) { return name.startsWith('n'); });
    EXPECT_GT(renamed, 0);
    EXPECT_LT(renamed, count);
    EXPECT_TRUE(LastBox().text.startsWith(GetMessage(msg::kJournalStoppedRecording)))
        << LastBox().text.toStdString();
    EXPECT_FALSE(FilesBelow(JournalFolder()).isEmpty());
    EXPECT_TRUE(Ui().mnuRestore->isEnabled());
}

TEST_F(RestoreWindowTest, TheBoxComesBackTickedFromTheSettings) {
    WriteSetting(kBackupSettingKey, QStringLiteral("1"));
    Form();
    EXPECT_TRUE(Ui().Check4->isChecked());
}

// A run that did not end: its journal, and the file it had renamed.
class UnfinishedRunTest : public RestoreWindowTest {
  protected:
    void SetUp() override {
        RestoreWindowTest::SetUp();
        const QString renamed = MakeFile(QStringLiteral("new.txt"));
        const JournalStore store(JournalFolder());
        auto writer =
            JournalWriter::Create(store.NewJournalPath(1000),
                                  {1000, QFile::encodeName(WorkFolder()), "rename", ""}, nullptr);
        ASSERT_TRUE(writer);
        struct stat info {};
        ::lstat(QFile::encodeName(renamed).constData(), &info);
        writer->Append({QFile::encodeName(WorkFolder() + QStringLiteral("/old.txt")),
                        QFile::encodeName(renamed), static_cast<quint64>(info.st_dev),
                        static_cast<quint64>(info.st_ino), false, 0});
    }  // no Finish: killed
};

TEST_F(UnfinishedRunTest, StartUpOffersTheRestore) {
    Form(false);
    Boxes().Script(Answer::Yes);
    Form(false).Load();
    const auto& shown = Boxes().ShownBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].text.startsWith(GetMessage(msg::kUnfinishedRunHead)))
        << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(WorkFolder()));
    EXPECT_TRUE(shown[1].text.contains(GetMessage(msg::kInFlightNote)))
        << shown[1].text.toStdString();
    EXPECT_EQ(FilesBelow(WorkFolder()), QStringList({"old.txt"}));
    EXPECT_FALSE(Ui().mnuRestore->isEnabled());
}

TEST_F(UnfinishedRunTest, KeepingTheNamesAsksNoMoreAndLeavesTheRestoreOffered) {
    Form(false);
    Boxes().Script(Answer::No);
    Form(false).Load();
    EXPECT_EQ(Boxes().ShownBoxes().size(), 1u);
    EXPECT_EQ(FilesBelow(WorkFolder()), QStringList({"new.txt"}));
    EXPECT_TRUE(Ui().mnuRestore->isEnabled());
    EXPECT_TRUE(RestoreNamesWindow::Of(Window()).Store().Unfinished().isEmpty());
}

}  // namespace
}  // namespace quillon::testing
