/*
 * Checks the main window's state right after forming: the pattern and naming lists, default
 * options, language texts, the last-used folder and tooltips, plus switching languages through the
 * menu. A parameterised test puts a pipe, or a link to a private zero device, where the settings
 * file or a language file is read, then forms the window under an alarm. It expects one message
 * box naming the unreadable file, and the file must be left in place as it was.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "core/private_device.h"
#include "lang/message_catalogue.h"
#include "ui/file_list.h"
#include "ui/folder_list_box.h"
#include "window_test_support.h"

namespace quillon::testing {
namespace {

// Texts of every item, in order.
QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items.append(box->itemText(i));
    return items;
}

// Finds a language menu entry by its shown text; returns nullptr when no entry has that caption.
QAction* LanguageEntry(MainControls& ui, const QString& caption) {
    for (QAction* entry : ui.mnuLangs) {
        if (entry->text() == caption) return entry;
    }
    return nullptr;
}

TEST_F(WindowFixture, StartUpFillsTheBoxesAndKeepsTheDefaults) {
    Form();
    EXPECT_TRUE(Window().isVisible());
    // Checks the exact patterns and their order. The current one, *.txt, is also the pattern the
    // file list filters with.
    EXPECT_EQ(Items(Ui().Combo3),
              QStringList({"*.txt", "*.htm;*.html", "*.asp;*.shtml", "*.zip", "*.rar", "*.gb",
                           "*.jpg;*.jpeg;", "*.gif", "*.chm", "*.hlp", "*.mp3", "*.*"}));
    EXPECT_EQ(Ui().Combo3->currentText(), QStringLiteral("*.txt"));
    EXPECT_EQ(Ui().File3->Pattern(), QStringLiteral("*.txt"));

    // Combo5 holds 12 naming choices with the first one selected.
    ASSERT_EQ(Ui().Combo5->count(), 12);
    EXPECT_EQ(Ui().Combo5->currentIndex(), 0);
    EXPECT_EQ(Ui().Combo5->currentText(), QString::fromUtf8("文件名全部小写"));
    EXPECT_EQ(Ui().Combo5->itemText(11), QString::fromUtf8("以目录名命名文件"));

    EXPECT_EQ(Ui().Text6->text(), QStringLiteral("Preview.html"));
    EXPECT_FALSE(Ui().Frame15->isEnabled());
    EXPECT_TRUE(Ui().Option1[1]->isChecked());
    EXPECT_TRUE(Ui().Option2[1]->isChecked());
    EXPECT_TRUE(Ui().Option3[2]->isChecked());
    // File3 and Dir3 must share a top edge after the first layout.
    EXPECT_EQ(Ui().File3->y(), Ui().Dir3->y());
    EXPECT_TRUE(Boxes().ShownBoxes().empty());
}

TEST_F(WindowFixture, StartUpPutsTheLanguageOnTheWindowAndListsTheFiles) {
    Form();
    EXPECT_TRUE(Window().windowTitle().startsWith(QString::fromUtf8("青禾批量改名器")));
    EXPECT_EQ(Ui().Label7->text(), QString::fromUtf8("当前路径："));
    // Tooltips start hidden: the language pass clears them.
    EXPECT_TRUE(Ui().CmdRenamer->toolTip().isEmpty());

    ASSERT_NE(LanguageEntry(Ui(), QStringLiteral("chinesegb2312")), nullptr);
    EXPECT_TRUE(LanguageEntry(Ui(), QStringLiteral("chinesegb2312"))->isChecked());
    // The first language entry exists but is hidden.
    EXPECT_FALSE(Ui().mnuLangs.front()->isVisible());
}

TEST_F(WindowFixture, LanguageMenuSwitchesToEnglishAndBack) {
    Form();
    const QString chineseTitle = Window().windowTitle();
    QAction* english = LanguageEntry(Ui(), QStringLiteral("English"));
    ASSERT_NE(english, nullptr);

    // Choosing English checks its entry and retitles the window. It refills Combo5 with 12 entries
    // while keeping index 0, and stores english.lng as the default language setting.
    english->trigger();
    EXPECT_TRUE(english->isChecked());
    EXPECT_NE(Window().windowTitle(), chineseTitle);
    EXPECT_EQ(Ui().Combo5->count(), 12);
    EXPECT_EQ(Ui().Combo5->currentIndex(), 0);
    EXPECT_EQ(Ui().Combo5->currentText(), GetMessage(10));
    EXPECT_NE(Ui().Combo5->currentText(), QString::fromUtf8("文件名全部小写"));
    EXPECT_EQ(Setting("languagedefault"), QStringLiteral("english.lng"));

    QAction* chinese = LanguageEntry(Ui(), QStringLiteral("chinesegb2312"));
    chinese->trigger();
    // Choosing chinesegb2312 unchecks English, and the first title and Combo5 text come back.
    EXPECT_FALSE(english->isChecked());
    EXPECT_TRUE(chinese->isChecked());
    EXPECT_EQ(Window().windowTitle(), chineseTitle);
    EXPECT_EQ(Ui().Combo5->currentText(), QString::fromUtf8("文件名全部小写"));
}

TEST_F(WindowFixture, StartUpOpensTheLastUsedFolder) {
    MakeFile(QStringLiteral("one.txt"));
    MakeFile(QStringLiteral("two.zip"));
    WriteSetting("LastUsedPath", WorkFolder());
    Form();
    EXPECT_EQ(Ui().Dir3->Path(), WorkFolder());
    EXPECT_EQ(Ui().Label8->text(), WorkFolder());
    // Only one.txt shows because the default pattern is *.txt.
    EXPECT_EQ(Ui().File3->Count(), 1);
    EXPECT_EQ(Ui().File3->Entry(0), QStringLiteral("one.txt"));
}

// Started from the folder it last used: the folder list is already there
// and says nothing, yet the label must name that folder.
TEST_F(WindowFixture, StartedInTheLastUsedFolderTheLabelNamesIt) {
    WriteSetting("LastUsedPath", QDir::toNativeSeparators(QDir::currentPath()));
    Form();
    // Both sides use native separators, the form Dir3 reports paths in.
    EXPECT_EQ(Ui().Dir3->Path(), QDir::toNativeSeparators(QDir::currentPath()));
    EXPECT_EQ(Ui().Label8->text(), Ui().Dir3->Path());
}

TEST_F(WindowFixture, AVanishedLastUsedFolderIsIgnored) {
    WriteSetting("LastUsedPath", WorkFolder() + QStringLiteral("/gone"));
    Form();
    // The lists and the label agree on the program folder, wherever the
    // program was started from.
    EXPECT_EQ(Ui().Dir3->Path(), ProgramFolder());
    EXPECT_EQ(Ui().Label8->text(), ProgramFolder());
}

TEST_F(WindowFixture, ShowTipsBringsTheLanguageFilesTooltips) {
    Form();
    Ui().mnuShowTip->trigger();
    EXPECT_TRUE(Ui().mnuShowTip->isChecked());
    // With tips shown, the renamer button gets its tooltip from the language file; a second
    // trigger clears it again.
    EXPECT_EQ(Ui().CmdRenamer->toolTip(), QString::fromUtf8("慎之！"));
    Ui().mnuShowTip->trigger();
    EXPECT_TRUE(Ui().CmdRenamer->toolTip().isEmpty());
}

// Ends the test program (SIGALRM) if start-up hangs, as it once did on a
// settings file that is a pipe.
struct HangGuard {
    // SIGALRM's default action ends the process. alarm(0) in the destructor cancels the pending
    // alarm once the guarded scope is left.
    HangGuard() { alarm(60); }
    ~HangGuard() { alarm(0); }
};

enum class Kind { Pipe, LinkToDevZero };

struct UnreadableCase {
    const char* label;
    const char* file;  // below the program folder
    Kind kind;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) {
    *out << c.label;
}

class UnreadableAtStart : public WindowFixture,
                          public ::testing::WithParamInterface<UnreadableCase> {};

// Settings and language files that are not plain files: the window starts
// all the same, says once which files it cannot read, and leaves them be.
TEST_P(UnreadableAtStart, WindowStartsAndSaysSoOnce) {
    const UnreadableCase& c = GetParam();
    // The file sits under the program folder; parent folders such as Language are created first.
    const QString path = ProgramDir() + QLatin1Char('/') + QLatin1String(c.file);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // Never the machine's own /dev/zero: a start-up that wrongly replaced
    // what the link leads to would replace it.
    const QString zero =
        c.kind == Kind::Pipe ? QString() : quillon::testing::PrivateZeroDevice(WorkFolder());
    if (c.kind == Kind::Pipe) {
        // Makes a named pipe readable and writable by the owner only. Opening it for reading
        // blocks until a writer appears, and the guard bounds that wait.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        ASSERT_FALSE(zero.isEmpty());
        ASSERT_TRUE(QFile::link(zero, path));
    }

    {
        // The guard spans only Form, so the later checks run without the alarm.
        HangGuard guard;
        Form();
    }
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Ui().Combo5->count(), 12);
    // Exactly one message box must appear, and its text must end with CR LF and the full path of
    // the file.
    ASSERT_EQ(Boxes().ShownBoxes().size(), 1u);
    const QString text = Boxes().ShownBoxes().front().text;
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("以下设置文件或语言文件无法读取")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n") + path)) << text.toStdString();

    QFileInfo after(path);
    if (c.kind == Kind::Pipe) {
        struct stat info {};
        // lstat does not follow links, so S_ISFIFO confirms the pipe itself is still there and has
        // not been replaced by a regular file.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
    } else {
        // The link must still point at the private zero device it was made to.
        EXPECT_EQ(after.symLinkTarget(), zero);
    }
}

// Two cases cover the settings file and one a language file; each label becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableAtStart,
    ::testing::Values(UnreadableCase{"SettingsPipe", "quillon.ini", Kind::Pipe},
                      UnreadableCase{"SettingsLinkToDevZero", "quillon.ini", Kind::LinkToDevZero},
                      UnreadableCase{"LanguagePipe", "Language/chinesegb2312.lng", Kind::Pipe}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quillon::testing
