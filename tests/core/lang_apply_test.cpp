/*
 * Checks how applying a language file sets a window's title, font size, control texts and
 * tooltips, and how messages and the operation list are read from the current language.
 * ApplyFixture builds one fake main window that holds a control of every kind, each with its own
 * starting text and tooltip, so a test can tell which values a file changed and which it left
 * alone. Each test writes a file, applies it, and compares fields of the fake controls. Language()
 * and LoadedWindows() hold state that both the code under test and the checks read.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "lang/language_apply.h"
#include "lang/language_choice.h"
#include "lang/message_catalogue.h"
#include "lang/message_numbers.h"
#include "lang_test_support.h"

namespace quillon {
namespace {

using testing::FakeControl;
using testing::FakeWindow;
using testing::LanguageFixture;

// A window with a control of every kind, control arrays included, each
// holding a text of its own before the language comes.
class ApplyFixture : public LanguageFixture {
  protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        Add(ControlKind::Label, "Label7", -1, "label");
        // Option2 is added at indexes 0 and 3, so an entry keyed to one element of a control array
        // can be shown not to reach the other.
        Add(ControlKind::OptionButton, "Option2", 0, "opt0");
        Add(ControlKind::OptionButton, "Option2", 3, "opt3");
        Add(ControlKind::CheckBox, "Check4", -1, "check");
        Add(ControlKind::CommandButton, "CmdRenamer", -1, "go");
        Add(ControlKind::Frame, "Frame14", -1, "frame");
        Add(ControlKind::Menu, "mnuFile", -1, "file");
        Add(ControlKind::TextBox, "Txtnewprefix", -1, "typed");
        // Combo5 is not editable and holds only "one" and "two", so it acts as a drop-down list
        // that can take only a value it already holds.
        FakeControl& combo = Add(ControlKind::ComboBox, "Combo5", -1, "");
        combo.editable = false;
        combo.items = QStringList{"one", "two"};
        combo.text = "one";
        Add(ControlKind::ComboBox, "Combo3", -1, "*.txt");
        // File3 is of kind Other, so the entries that name it in either section must have no
        // effect.
        Add(ControlKind::Other, "File3", -1, "");
        // These three are added without the helper, so Lv alone gets a tooltip. Their items show
        // how indexes are counted: ColumnHeaders(2) and Tabs.Item(1) count from 1, so they replace
        // items[1] and items[0], while tabcaption(0) counts from 0 and replaces items[0].
        FakeControl& list = main_.Add(ControlKind::ListView, "Lv");
        list.items = QStringList{"h1", "h2"};
        list.toolTip = QStringLiteral("tip of Lv");
        main_.Add(ControlKind::TabStrip, "Strip").items = QStringList{"t1", "t2"};
        main_.Add(ControlKind::SSTab, "Dialog").items = QStringList{"d0", "d1"};
    }

    // HasLanguageText decides where the starting text goes: the text box and combo boxes are
    // checked through text, and every other kind through caption. Both Option2 elements get the
    // same tooltip, "tip of Option2".
    FakeControl& Add(ControlKind kind, const char* name, int index, const char* text) {
        FakeControl& control = main_.Add(kind, name, index);
        (HasLanguageText(kind) ? control.text : control.caption) = text;
        control.toolTip = QStringLiteral("tip of ") + name;
        return control;
    }

    // Every call writes over the same test.lng. The path is returned so a test can later name it
    // as the previously applied file.
    QString Apply(const QString& text) {
        const QString path = WriteLanguageFile("test.lng", text);
        ApplyLanguageFile(path);
        return path;
    }

    // FakeWindow's title starts as "untouched", and later tests compare against that value. The
    // window's name matches the [frmMain] section.
    FakeWindow main_{"frmMain"};
};

TEST_F(ApplyFixture, SetsEveryKindFromItsKeyAndLeavesTheRest) {
    // Control names are matched in any case ("label7.caption" reaches Label7). In [ToolTipText],
    // each key also carries the window name. With no Font section, the font size becomes 9.
    Language().showToolTips = true;
    Apply(
        "[Info]\nLanguage=t\n[frmMain]\nfrmMain.Caption=Title\n"
        "label7.caption=Current folder:\nOption2(3).Caption=Delete\nCheck4.Caption=Backup\n"
        "CmdRenamer.Caption=Rename\nFrame14.Caption=What?\nmnuFile.Caption=&File\n"
        "Txtnewprefix.Text=pre\nCombo3.Text=*.zip\n"
        "Lv.ColumnHeaders(2).Text=Second\nStrip.Tabs.Item(1)=First tab\n"
        "Dialog.tabcaption(0)=Tab zero\nFile3.Caption=ignored\n"
        "[ToolTipText]\nfrmMain.Option2(3).ToolTipText=Removes\nfrmMain.File3.ToolTipText="
        "ignored\n");

    EXPECT_EQ(main_.title, QStringLiteral("Title"));
    EXPECT_EQ(main_.fontSize, 9.0);
    EXPECT_EQ(main_.Get("Label7").caption, QStringLiteral("Current folder:"));
    EXPECT_EQ(main_.Get("Option2", 0).caption, QStringLiteral("opt0"));
    EXPECT_EQ(main_.Get("Option2", 3).caption, QStringLiteral("Delete"));
    EXPECT_EQ(main_.Get("Check4").caption, QStringLiteral("Backup"));
    EXPECT_EQ(main_.Get("CmdRenamer").caption, QStringLiteral("Rename"));
    EXPECT_EQ(main_.Get("Frame14").caption, QStringLiteral("What?"));
    EXPECT_EQ(main_.Get("mnuFile").caption, QStringLiteral("&File"));
    EXPECT_EQ(main_.Get("Txtnewprefix").text, QStringLiteral("pre"));
    EXPECT_EQ(main_.Get("Combo3").text, QStringLiteral("*.zip"));
    EXPECT_EQ(main_.Get("Lv").items, QStringList({"h1", "Second"}));
    EXPECT_EQ(main_.Get("Strip").items, QStringList({"First tab", "t2"}));
    EXPECT_EQ(main_.Get("Dialog").items, QStringList({"Tab zero", "d1"}));
    // File3 keeps its empty caption even though the file names it.
    EXPECT_EQ(main_.Get("File3").caption, QString());
    // Tooltips: read with the current one as default.
    EXPECT_EQ(main_.Get("Option2", 3).toolTip, QStringLiteral("Removes"));
    // Only element 3 has a tooltip entry, so element 0 keeps its own.
    EXPECT_EQ(main_.Get("Option2", 0).toolTip, QStringLiteral("tip of Option2"));
    EXPECT_EQ(main_.Get("File3").toolTip, QStringLiteral("tip of File3"));
}

// An empty or missing value leaves a control's text as it was, but the title is set even with no
// entry, so here it becomes empty.
TEST_F(ApplyFixture, MissingAndEmptyEntriesKeepTheCurrentTextsButNotTheTitle) {
    Apply("[Info]\nLanguage=t\n[frmMain]\nLabel7.Caption=\nTxtnewprefix.Text=\n");
    EXPECT_EQ(main_.title, QString());
    EXPECT_EQ(main_.Get("Label7").caption, QStringLiteral("label"));
    EXPECT_EQ(main_.Get("Txtnewprefix").text, QStringLiteral("typed"));
    EXPECT_EQ(main_.Get("Lv").items, QStringList({"h1", "h2"}));
}

TEST_F(ApplyFixture, LineBreakMarkInAnyCase) {
    // The mark is replaced by "\r\n" in any letter case, but only in captions and texts.
    Apply(
        "[frmMain]\nLabel7.Caption=a%CRLF%b%CrLf%c\nTxtnewprefix.Text=x%crlf%y\n"
        "Lv.ColumnHeaders(1).Text=p%crlf%q\n");
    EXPECT_EQ(main_.Get("Label7").caption, QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(main_.Get("Txtnewprefix").text, QStringLiteral("x\r\ny"));
    // Headers and tabs take the value as it stands.
    EXPECT_EQ(main_.Get("Lv").items.first(), QStringLiteral("p%crlf%q"));
}

// Both calls write the same file. "three" is not among the items, so the second apply leaves the
// "two" chosen by the first.
TEST_F(ApplyFixture, DropDownListSelectsOnlyAnEntryItHolds) {
    Apply("[frmMain]\nCombo5.Text=two\n");
    EXPECT_EQ(main_.Get("Combo5").text, QStringLiteral("two"));
    Apply("[frmMain]\nCombo5.Text=three\n");
    EXPECT_EQ(main_.Get("Combo5").text, QStringLiteral("two"));
}

// Even CmdRenamer, which has an entry, loses its tooltip. The Option2 element, File3 (kind Other)
// and Lv keep their state as checked below.
TEST_F(ApplyFixture, TooltipsOffClearsTheCaptionAndTextKindsOnly) {
    Language().showToolTips = false;
    Apply("[ToolTipText]\nfrmMain.CmdRenamer.ToolTipText=careful\n");
    for (const char* name :
         {"Label7", "Check4", "CmdRenamer", "Frame14", "Txtnewprefix", "Combo5", "Combo3"}) {
        EXPECT_EQ(main_.Get(name).toolTip, QString()) << name;
    }
    EXPECT_EQ(main_.Get("Option2", 3).toolTip, QString());
    EXPECT_EQ(main_.Get("File3").toolTip, QStringLiteral("tip of File3"));
    EXPECT_EQ(main_.Get("Lv").toolTip, QStringLiteral("tip of Lv"));
}

// One row per font-size case. The fake window's size starts at -1, so an expectation of -1 means
// the apply did not touch it.
struct FontCase {
    const char* label;
    const char* line;  // the "Font" section's line, empty for none
    double expected;   // -1: left alone
};

class FontSize : public ApplyFixture, public ::testing::WithParamInterface<FontCase> {};

// Only the leading number counts: "12pt" gives 12. A value with no number, or zero, leaves the
// size unchanged. A Font section without a FontSize line gives 9.
TEST_P(FontSize, IsTheLeadingNumber) {
    Apply(QStringLiteral("[Font]\n%1\n").arg(QString::fromLatin1(GetParam().line)));
    EXPECT_EQ(main_.fontSize, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, FontSize,
                         ::testing::Values(FontCase{"Decimal", "FontSize=10.5", 10.5},
                                           FontCase{"NumberThenText", "FontSize=12pt", 12},
                                           FontCase{"NotANumber", "FontSize=big", -1},
                                           FontCase{"Zero", "FontSize=0", -1},
                                           FontCase{"Missing", "FontName=Arial", 9}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ApplyFixture, OneWindowOnlyAndHiddenWindowsAreLeftAlone) {
    FakeWindow about("frmAbout");
    about.Add(ControlKind::CommandButton, "cmdOK").caption = "ok";
    FakeWindow hidden("frmHidden", false);
    const QString path =
        WriteLanguageFile("t.lng",
                          "[frmMain]\nfrmMain.Caption=Main\n[frmAbout]\nfrmAbout.Caption=About\n"
                          "cmdOK.Caption=OK!\n[frmHidden]\nfrmHidden.Caption=Hidden\n");

    // Passing one window limits the apply to that window, so main_ keeps "untouched".
    ApplyLanguageFile(path, true, &about);
    EXPECT_EQ(about.title, QStringLiteral("About"));
    EXPECT_EQ(about.Get("cmdOK").caption, QStringLiteral("OK!"));
    EXPECT_EQ(main_.title, QStringLiteral("untouched"));

    // An apply without a window reaches the shown windows only, so the hidden window keeps its
    // title.
    ApplyLanguageFile(path);
    EXPECT_EQ(main_.title, QStringLiteral("Main"));
    EXPECT_EQ(hidden.title, QStringLiteral("untouched"));

    // A hidden main window takes part only while it loads.
    main_.shown = false;
    main_.title = "before";
    LoadedWindows().SetMainWindow(&main_);
    ApplyLanguageFile(path);
    EXPECT_EQ(main_.title, QStringLiteral("before"));
    // The loading flag is turned off again right after the apply, so the hidden main window stops
    // taking part.
    LoadedWindows().SetMainWindowLoading(true);
    ApplyLanguageFile(path);
    LoadedWindows().SetMainWindowLoading(false);
    EXPECT_EQ(main_.title, QStringLiteral("Main"));
}

// Applying a missing sample file writes that sample back, but reapplies the previous file. The
// current file and the title therefore stay those of the previous file.
TEST_F(ApplyFixture, MissingFileBringsBackItsSampleAndReappliesThePreviousFile) {
    const QString previous = Apply("[frmMain]\nfrmMain.Caption=Previous\n");
    ApplyLanguageFile(LanguageFile("chinesebig5.lng"));
    EXPECT_EQ(Language().curLanguageFile, previous);
    EXPECT_EQ(main_.title, QStringLiteral("Previous"));
    EXPECT_TRUE(QFile::exists(LanguageFile("chinesebig5.lng")));
}

// When tooltips are turned on, each control takes its sample entry or nothing: Label7 has no
// entry, so it is cleared, and File3 is not touched. The stored "showtip" setting still reads
// "true" after tooltips are turned off.
TEST_F(ApplyFixture, ShowTipsSwitchUsesEntriesOrNothing) {
    WriteSampleLanguageFile(QString(), QString());
    Language().curLanguage = "chinesegb2312";

    ClickShowToolTips(true, main_);
    EXPECT_TRUE(Language().showToolTips);
    EXPECT_EQ(main_.Get("CmdRenamer").toolTip, QString::fromUtf8("慎之！"));
    EXPECT_EQ(main_.Get("Label7").toolTip, QString());
    EXPECT_EQ(main_.Get("File3").toolTip, QStringLiteral("tip of File3"));
    EXPECT_EQ(Setting("showtip"), QStringLiteral("true"));

    ClickShowToolTips(false, main_);
    EXPECT_FALSE(Language().showToolTips);
    EXPECT_EQ(main_.Get("CmdRenamer").toolTip, QString());
    EXPECT_EQ(Setting("showtip"), QStringLiteral("true"));
}

TEST_F(LanguageFixture, MessagesComeFromTheCurrentLanguage) {
    WriteSampleLanguageFile(QString(), QString());
    Language().curLanguage = "chinesegb2312";
    EXPECT_EQ(GetMessage(msg::kRenameConfirm),
              QString::fromUtf8("真要改变所选文件的文件名吗?\r\n请三思而后行!"));
    EXPECT_EQ(GetMessage(msg::kVersionWord), QString::fromUtf8("版本"));
    EXPECT_EQ(GetMessage(msg::kFolderExists),
              QString::fromUtf8("这个文件夹已经存在，请换一个名字。"));
    // A message number the file lacks gives an empty string, or the fallback when one is passed.
    EXPECT_EQ(GetMessage(77), QString());
    EXPECT_EQ(GetMessage(77, "fallback"), QStringLiteral("fallback"));

    Language().curLanguage = "english";
    // The English About word ends in a space, so it joins the name directly.
    EXPECT_EQ(GetMessage(msg::kAboutWord) + "Quillon", QStringLiteral("About Quillon"));
}

TEST_F(LanguageFixture, MessageValuesUpperCaseMarkAndComment) {
    Language().curLanguage = "mine";
    // Keys 9 and 24 are read as kQuitQuestion and kRenameConfirm. A value ends before the tab and
    // "//;" comment, and the upper-case line-break mark becomes "\r\n".
    WriteLanguageFile("mine.lng", "[Message]\n9=Quit?\t//;asked on exit\n24=one%CRLF%two\n");
    EXPECT_EQ(GetMessage(msg::kQuitQuestion), QStringLiteral("Quit?"));
    EXPECT_EQ(GetMessage(msg::kRenameConfirm), QStringLiteral("one\r\ntwo"));
}

// The current language's file was deleted after the samples were written, so GetMessage writes it
// again before reading from it.
TEST_F(LanguageFixture, DeletedLanguageFileIsWrittenAgainByTheNextMessage) {
    SetSystemCodePageForTesting("Big5");
    WriteSampleLanguageFile(QString(), QString());
    QFile::remove(LanguageFile("chinesebig5.lng"));
    Language().curLanguage = "chinesebig5";
    EXPECT_EQ(GetMessage(msg::kQuitQuestion), QString::fromUtf8("真的要退出程序嗎?"));
}

TEST_F(LanguageFixture, OperationListHoldsTwelveEntriesOfTheLanguage) {
    WriteSampleLanguageFile(QString(), QString());
    Language().curLanguage = "english";
    const QStringList entries = FormatListEntries();
    ASSERT_EQ(entries.size(), msg::kOperationCount);
    EXPECT_EQ(entries.first(), QStringLiteral("Whole name in lower case"));
    EXPECT_EQ(entries.last(), QStringLiteral("Name files after their folder"));
}

}  // namespace
}  // namespace quillon
