/*
 * Checks how a language file changes the controls that a WidgetLanguageWindow has registered.
 * TestWindow builds one or more widgets of each kind and registers each under a control name, kind
 * and optional index, in the way the program's windows do. Opt(0..2) and Cmd(0) form control
 * arrays. The fixture points the program folder, ini file, locale and code page at a temporary
 * directory, and resets the language state before and after each test, so no state carries from
 * one test to the next. Files are applied directly with ApplyLanguageFile, through the tooltip
 * switch ClickShowToolTips, or through the entries of a LanguageMenuAdapter.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>

#include "lang/ini.h"
#include "lang/language_apply.h"
#include "lang/language_choice.h"
#include "lang/language_state.h"
#include "lang/message_catalogue.h"
#include "platform/codepage.h"
#include "platform/program_info.h"
#include "platform/system_locale.h"
#include "ui/language_menu_adapter.h"
#include "ui/widget_language_window.h"

namespace quillon {
namespace {

// A small window with a few controls of each kind, two control arrays among
// them, declared the way the program's windows declare theirs.
struct TestWindow {
    // Members are built in declaration order, and widget is declared before language, so language
    // gets a fully built widget; swapping the two declarations would break this. "frmTest" is both
    // the file section and the prefix of the [ToolTipText] keys.
    TestWindow() : language(&widget, QStringLiteral("frmTest")) {
        // Every control is parented to widget, so all of them are destroyed with it when the
        // TestWindow goes.
        auto* menuBar = new QMenuBar(&widget);
        fileMenu = menuBar->addMenu(QStringLiteral("file"));
        exitAction = fileMenu->addAction(QStringLiteral("exit"));
        // The language menu and its default entry are used only by the LanguageMenuAdapter test.
        languageMenu = menuBar->addMenu(QStringLiteral("Language(&L)"));
        defaultEntry = languageMenu->addAction(QStringLiteral("&Default"));
        label = new QLabel(QStringLiteral("label"), &widget);
        label->setToolTip(QStringLiteral("label tip"));
        frame = new QGroupBox(QStringLiteral("frame"), &widget);
        for (int i = 0; i < 3; ++i) {
            // The radio buttons sit inside the group box so that Frame1 and the Opt array can be
            // checked together.
            options[i] = new QRadioButton(QStringLiteral("option %1").arg(i), frame);
        }
        check = new QCheckBox(QStringLiteral("check"), &widget);
        button = new QPushButton(QStringLiteral("button"), &widget);
        button->setToolTip(QStringLiteral("button tip"));
        // Starts with text so the test can show that an empty Txt1.Text in a file leaves it alone.
        edit = new QLineEdit(QStringLiteral("typed"), &widget);
        // pattern is editable, so Text sets its edit text; operations is a plain drop-down list,
        // where Text can only pick an item it already offers.
        pattern = new QComboBox(&widget);
        pattern->setEditable(true);
        pattern->setEditText(QStringLiteral("*.txt"));
        operations = new QComboBox(&widget);
        operations->addItems({QStringLiteral("first"), QStringLiteral("second")});
        tree = new QTreeWidget(&widget);
        // The tree has header texts, and ColumnHeaders(n) in a file counts from 1, so
        // ColumnHeaders(2) addresses the column now showing "h2".
        tree->setHeaderLabels({QStringLiteral("h1"), QStringLiteral("h2")});
        // The table has no header items yet, so applying ColumnHeaders(1) must create header item
        // 0 rather than rename an existing one.
        table = new QTableWidget(1, 2, &widget);
        tabs = new QTabWidget(&widget);
        // addTab reparents the parentless pages to the tab widget, which owns them from then on.
        tabs->addTab(new QWidget, QStringLiteral("t1"));
        tabs->addTab(new QWidget, QStringLiteral("t2"));
        // Registered below as Other; the tests expect its own tooltip to survive both a file entry
        // and the tooltip switch.
        other = new QWidget(&widget);
        other->setToolTip(QStringLiteral("other tip"));

        // The name given here is the key prefix looked up in the file, and the kind decides which
        // property the value is written to.
        language.AddControl(QStringLiteral("mnuFile"), ControlKind::Menu, fileMenu);
        language.AddControl(QStringLiteral("mnuExit"), ControlKind::Menu, exitAction);
        language.AddControl(QStringLiteral("Label1"), ControlKind::Label, label);
        language.AddControl(QStringLiteral("Frame1"), ControlKind::Frame, frame);
        for (int i = 0; i < 3; ++i) {
            // The indexed overload registers members of a control array, which a file addresses as
            // Opt(0), Opt(1) and Opt(2).
            language.AddControl(QStringLiteral("Opt"), i, ControlKind::OptionButton, options[i]);
        }
        language.AddControl(QStringLiteral("Check1"), ControlKind::CheckBox, check);
        // A one-member array, so the file must write Cmd(0) and not Cmd.
        language.AddControl(QStringLiteral("Cmd"), 0, ControlKind::CommandButton, button);
        language.AddControl(QStringLiteral("Txt1"), ControlKind::TextBox, edit);
        language.AddControl(QStringLiteral("Combo3"), ControlKind::ComboBox, pattern);
        language.AddControl(QStringLiteral("Combo5"), ControlKind::ComboBox, operations);
        language.AddControl(QStringLiteral("Tree1"), ControlKind::ListView, tree);
        language.AddControl(QStringLiteral("Table1"), ControlKind::ListView, table);
        language.AddControl(QStringLiteral("Tabs1"), ControlKind::SSTab, tabs);
        language.AddControl(QStringLiteral("List1"), ControlKind::Other, other);
        // Shown, because the hidden-window test shows that a hidden window is skipped.
        widget.show();
    }

    QWidget widget;
    WidgetLanguageWindow language;
    QMenu* fileMenu;
    QAction* exitAction;
    QMenu* languageMenu;
    QAction* defaultEntry;
    QLabel* label;
    QGroupBox* frame;
    QRadioButton* options[3];
    QCheckBox* check;
    QPushButton* button;
    QLineEdit* edit;
    QComboBox* pattern;
    QComboBox* operations;
    QTreeWidget* tree;
    QTableWidget* table;
    QTabWidget* tabs;
    QWidget* other;
};

class LanguageWidgets : public ::testing::Test {
  protected:
    // If the temporary directory could not be made, the ASSERT ends the test before any path is
    // pointed at it. The language state is reset only after the new settings are in place.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetProgramFolderForTesting(dir_.path());
        SetIniFileForTesting(dir_.filePath(QStringLiteral("quillon.ini")));
        SetSystemLocaleForTesting(QStringLiteral("zh_CN.UTF-8"));
        SetSystemCodePageForTesting(QStringLiteral("GB18030"));
        ResetLanguageStateForTesting();
    }
    // Clears the overrides in the reverse order of SetUp, so the next test starts from defaults.
    void TearDown() override {
        ResetLanguageStateForTesting();
        SetSystemCodePageForTesting(QString());
        SetSystemLocaleForTesting(QString());
        SetIniFileForTesting(QString());
        SetProgramFolderForTesting(QString());
    }

    // EXPECT rather than ASSERT is used because gtest's ASSERT macros only work in functions
    // returning void. Returns the full path for ApplyLanguageFile.
    QString WriteLanguageFile(const QString& name, QString text) {
        QDir().mkpath(LanguageFolder());
        // Tests write plain \n, and the file must carry CRLF line ends like the program's own
        // files.
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        const QString path = LanguagePath() + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ToCodePage(text));
        return path;
    }

    QTemporaryDir dir_;
};

// With tooltips on, one file sets captions, texts, headers, tabs, tooltips and font size, while
// keys it lacks leave controls as they were. Worked cases: Opt(2) changes only options[2]; %CRLF%
// becomes "\n"; Combo5.Text=second selects index 1; Tree1.ColumnHeaders(2) lands in column 1 and
// Table1.ColumnHeaders(1) in column 0; tabcaption(1) lands in tab 1, so tab captions count from 0.
// List1's "no" is ignored for an Other control.
TEST_F(LanguageWidgets, FileChangesWhatItHoldsAndLeavesTheRest) {
    TestWindow window;
    // Without this switch the [ToolTipText] section would not be applied.
    Language().showToolTips = true;
    ApplyLanguageFile(WriteLanguageFile(
        "t.lng",
        "[Font]\nFontSize=10.5\n[frmTest]\nfrmTest.Caption=Test window\n"
        "mnuFile.Caption=&File\nmnuExit.Caption=E&xit\nLabel1.Caption=two%CRLF%lines\n"
        "Frame1.Caption=Group\nOpt(2).Caption=Third\nCheck1.Caption=Tick\n"
        "Cmd(0).Caption=Go\nTxt1.Text=\nCombo3.Text=*.zip\nCombo5.Text=second\n"
        "Tree1.ColumnHeaders(2).Text=Size\nTable1.ColumnHeaders(1).Text=Name\n"
        "Tabs1.tabcaption(1)=Second tab\n"
        "[ToolTipText]\nfrmTest.Cmd(0).ToolTipText=Careful\nfrmTest.List1.ToolTipText=no\n"));

    EXPECT_EQ(window.widget.windowTitle(), QStringLiteral("Test window"));
    EXPECT_DOUBLE_EQ(window.widget.font().pointSizeF(), 10.5);
    EXPECT_EQ(window.fileMenu->title(), QStringLiteral("&File"));
    EXPECT_EQ(window.exitAction->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(window.label->text(), QStringLiteral("two\nlines"));
    EXPECT_EQ(window.frame->title(), QStringLiteral("Group"));
    EXPECT_EQ(window.options[0]->text(), QStringLiteral("option 0"));
    EXPECT_EQ(window.options[2]->text(), QStringLiteral("Third"));
    EXPECT_EQ(window.check->text(), QStringLiteral("Tick"));
    EXPECT_EQ(window.button->text(), QStringLiteral("Go"));
    EXPECT_EQ(window.edit->text(), QStringLiteral("typed"));
    EXPECT_EQ(window.pattern->currentText(), QStringLiteral("*.zip"));
    EXPECT_EQ(window.operations->currentIndex(), 1);
    EXPECT_EQ(window.tree->headerItem()->text(0), QStringLiteral("h1"));
    EXPECT_EQ(window.tree->headerItem()->text(1), QStringLiteral("Size"));
    ASSERT_NE(window.table->horizontalHeaderItem(0), nullptr);
    EXPECT_EQ(window.table->horizontalHeaderItem(0)->text(), QStringLiteral("Name"));
    EXPECT_EQ(window.tabs->tabText(0), QStringLiteral("t1"));
    EXPECT_EQ(window.tabs->tabText(1), QStringLiteral("Second tab"));
    EXPECT_EQ(window.button->toolTip(), QStringLiteral("Careful"));
    EXPECT_EQ(window.label->toolTip(), QStringLiteral("label tip"));
    EXPECT_EQ(window.other->toolTip(), QStringLiteral("other tip"));
}

// "third" is not among the two items, so the selection stays at 0 and no item is added.
TEST_F(LanguageWidgets, DropDownListIgnoresATextItDoesNotOffer) {
    TestWindow window;
    ApplyLanguageFile(WriteLanguageFile("t.lng", "[frmTest]\nCombo5.Text=third\n"));
    EXPECT_EQ(window.operations->currentIndex(), 0);
    EXPECT_EQ(window.operations->count(), 2);
}

// Unlike ApplyLanguageFile above, switching tooltips on clears a tooltip that the file lacks (the
// label's), while the Other control keeps its own. Switching off clears the file's tooltip too.
// curLanguage names the file without ".lng".
TEST_F(LanguageWidgets, TooltipSwitchOnAndOff) {
    TestWindow window;
    WriteLanguageFile("mine.lng", "[ToolTipText]\nfrmTest.Cmd(0).ToolTipText=Careful\n");
    Language().curLanguage = QStringLiteral("mine");

    ClickShowToolTips(true, window.language);
    EXPECT_EQ(window.button->toolTip(), QStringLiteral("Careful"));
    EXPECT_EQ(window.label->toolTip(), QString());
    EXPECT_EQ(window.other->toolTip(), QStringLiteral("other tip"));

    ClickShowToolTips(false, window.language);
    EXPECT_EQ(window.button->toolTip(), QString());
    EXPECT_EQ(window.other->toolTip(), QStringLiteral("other tip"));
}

// A hidden window is skipped, except while it is the registered main window and is marked as
// loading.
TEST_F(LanguageWidgets, HiddenWindowIsLeftAloneUnlessItIsTheLoadingMainWindow) {
    TestWindow window;
    window.widget.hide();
    const QString path = WriteLanguageFile("t.lng", "[frmTest]\nLabel1.Caption=changed\n");
    ApplyLanguageFile(path);
    EXPECT_EQ(window.label->text(), QStringLiteral("label"));

    LoadedWindows().SetMainWindow(&window.language);
    LoadedWindows().SetMainWindowLoading(true);
    ApplyLanguageFile(path);
    LoadedWindows().SetMainWindowLoading(false);
    EXPECT_EQ(window.label->text(), QStringLiteral("changed"));
}

// The Big5 code page is set before InitLanguageAndSettings so that the start-up language follows
// it. Picking english and then chinesebig5 must leave exactly twelve operations with Big5 texts,
// first one selected, only the Big5 entry checked and the choice saved in the ini file.
TEST_F(LanguageWidgets, LanguagePicksKeepTwelveOperationsInTheLastLanguage) {
    SetSystemCodePageForTesting(QStringLiteral("Big5"));
    TestWindow window;
    LanguageMenuAdapter menu(window.languageMenu, window.defaultEntry, window.operations);
    // Show fills the menu with the languages InitLanguageAndSettings reports, and FillFormatList
    // fills the operations list in the current language.
    menu.Show(InitLanguageAndSettings());
    FillFormatList(window.operations);
    ASSERT_EQ(menu.EntryCount(), 4);
    EXPECT_FALSE(window.defaultEntry->isVisible());

    int big5 = 0;
    int english = 0;
    // Starts at 1 and keeps 0 as "not found", so the ASSERT_GT lines catch a language file that is
    // missing.
    for (int i = 1; i < menu.EntryCount(); ++i) {
        if (menu.Entry(i)->data().toString() == QLatin1String("chinesebig5.lng")) big5 = i;
        if (menu.Entry(i)->data().toString() == QLatin1String("english.lng")) english = i;
    }
    ASSERT_GT(big5, 0);
    ASSERT_GT(english, 0);

    menu.Entry(english)->trigger();
    menu.Entry(big5)->trigger();

    // Still twelve after two switches, so the second switch replaced the items rather than adding
    // to them.
    ASSERT_EQ(window.operations->count(), 12);
    EXPECT_EQ(window.operations->currentIndex(), 0);
    EXPECT_EQ(window.operations->itemText(0), QString::fromUtf8("文件名全部小寫"));
    EXPECT_EQ(window.operations->itemText(11), QString::fromUtf8("以目錄名命名文件"));
    for (int i = 0; i < menu.EntryCount(); ++i) {
        EXPECT_EQ(menu.Entry(i)->isChecked(), i == big5) << i;
    }
    EXPECT_EQ(ReadIni(QStringLiteral("default"), QStringLiteral("languagedefault"), IniFile()),
              QStringLiteral("chinesebig5.lng"));
}

}  // namespace
}  // namespace quillon
