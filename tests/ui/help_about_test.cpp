/*
 * Drives the main window's help and About entries through WindowFixture and checks what the user
 * gets. The manual entry raises one scripted message box. The About box is checked for its texts,
 * window flags and size, both in the default language and with a language file that lacks About
 * texts. Its icon and description clicks, its three ways of closing and its system-information
 * button are covered too. Every test calls Form() before it touches Ui() or the boxes. Message
 * boxes are recorded by Boxes() and opened addresses by opened_, so nothing leaves the process.
 * SystemInfo swaps in a fake program finder and starter and puts the default back in TearDown.
 */
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "lang/maker_addresses.h"
#include "ui/about_box.h"
#include "ui/help_text.h"
#include "ui/system_info_program.h"
#include "window_test_support.h"

namespace quillon::testing {
namespace {

// Passes the view's size explicitly, so exactly that many Latin-1 characters are taken whether or
// not the data ends in a null.
QString HomePageBare() {
    return QString::fromLatin1(kHomePageAddressBare.data(),
                               static_cast<qsizetype>(kHomePageAddressBare.size()));
}

// Runs the deferred deletion of a closed box.
void Settle() {
    // A plain processEvents call at this level does not carry out deleteLater requests, so they
    // are delivered explicitly first; the following call then handles whatever else is pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The manual entry must produce exactly one box; the size is asserted first so that front() is
// never taken on an empty list. Each CRLF pair in the expected text is one of the blank lines the
// title names.
TEST_F(WindowFixture, HelpBoxShowsMessages29To34WithItsBlankLines) {
    Form();
    Ui().mnuManual->trigger();

    ASSERT_EQ(Boxes().ShownBoxes().size(), 1u);
    const ScriptedMessageBoxes::Shown& box = Boxes().ShownBoxes().front();
    EXPECT_EQ(box.title, QStringLiteral("quillon:"));
    EXPECT_EQ(box.text, QString::fromUtf8("青禾批量改名器：\r\n\r\n"
                                          "软件界面简单，选项一目了然，用户极易上手。\r\n\r\n"
                                          "第一步：选择待处理文件所在的目录。\r\n"
                                          "第二步：选择待处理的文件类型。\r\n"
                                          "第三步：选择是使用“常规的修改前后缀功能”还是“特殊功能”"
                                          "后，设置相应选项\r\n"
                                          "第四步：根据所选功能，按相应的命令按钮：“开始改名”或“"
                                          "格式化文件名”即可。\r\n"));
    EXPECT_EQ(box.buttons, Buttons::Ok);
    EXPECT_EQ(box.icon, Icon::Information);
}

// Opens the About box in the built-in language and checks its whole first appearance: captions,
// default button, hidden picture, window type, title-bar buttons and fixed size.
TEST_F(WindowFixture, AboutBoxLoadsInTheDefaultLanguage) {
    Form();
    Ui().mnuAbout->trigger();
    AboutBox* about = Form().About();
    ASSERT_NE(about, nullptr);
    AboutControls& ui = about->Controls();

    EXPECT_TRUE(about->isVisible());
    // The main window is hidden while the box is up; the AboutClose cases check that it comes
    // back.
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(about->windowTitle(), QString::fromUtf8("关于"));
    EXPECT_EQ(ui.lblVersion->text(), QString::fromUtf8("版本 V 1.3  Build 45"));
    EXPECT_EQ(ui.lblTitle->text(), QStringLiteral("Quillon"));
    EXPECT_EQ(
        ui.lblDescription->text(),
        QString::fromUtf8("作者：Quillon 开发组\n\n青禾软件工作室:\n\n    ") + HomePageBare());
    EXPECT_EQ(ui.cmdSysInfo->text(), QString::fromUtf8("系统信息(&S)..."));
    EXPECT_TRUE(ui.cmdOK->isDefault());
    EXPECT_TRUE(ui.Image1->isHidden());

    const Qt::WindowFlags flags = about->windowFlags();
    // Masking with WindowType_Mask keeps only the window type, so other hint bits cannot spoil the
    // comparison with Tool.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(about->size(), QSize(376, 247));
}

// A file without an About section shows the order of loading: the caption
// it lacks becomes empty, the texts built from the messages stay, and the
// version line gains the build number after the file was applied.
TEST_F(WindowFixture, AboutBoxLoadingOrderWithAFileWithoutAboutTexts) {
    // The file goes into the Language folder under the program folder, with CRLF line ends, and
    // holds only an [Info] section and Message entries 1, 2, 3 and 27.
    QDir().mkpath(ProgramDir() + "/Language");
    QFile file(ProgramDir() + "/Language/Plain.lng");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[Info]\r\nLanguage=Plain\r\n[Message]\r\n1=Ver\r\n2=Me\r\n3=Studio:\r\n27=About \r\n");
    file.close();
    // Naming the file as languagedefault before Form() makes the window load it at start instead
    // of the built-in texts.
    WriteSetting("languagedefault", "Plain.lng");
    Form();

    Ui().mnuAbout->trigger();
    AboutControls& ui = Form().About()->Controls();

    EXPECT_EQ(Form().About()->windowTitle(), QString());
    // Message 1 ("Ver") is joined straight onto the version text, and the build part follows it,
    // which is where the doubled version in the expected text comes from.
    EXPECT_EQ(ui.lblVersion->text(), QStringLiteral("VerV 1.3 V 1.3  Build 45"));
    EXPECT_EQ(ui.lblTitle->text(), QStringLiteral("Quillon"));
    // Messages 2 and 3 replace the author and studio lines, and the home page still comes last;
    // the three spaces after "Me" are part of the expected text.
    EXPECT_EQ(ui.lblDescription->text(), "Me   \n\nStudio:\n\n    " + HomePageBare());
}

// A box built and loaded directly must change only its own caption; Label7 on the main window
// keeps the marker text set just before Load().
TEST_F(WindowFixture, AboutBoxAppliesItsLanguageToItselfAlone) {
    Form();
    Ui().Label7->setText(QStringLiteral("mine"));
    AboutBox about(Window());
    about.Load();
    EXPECT_EQ(about.windowTitle(), QString::fromUtf8("关于"));
    EXPECT_EQ(Ui().Label7->text(), QStringLiteral("mine"));
}

// The icon toggles: the first click hides the description and shows the picture, and the second
// click brings back the starting state.
TEST_F(WindowFixture, AboutIconClickSwapsDescriptionAndPictureAndBack) {
    Form();
    Ui().mnuAbout->trigger();
    AboutControls& ui = Form().About()->Controls();

    QTest::mouseClick(ui.picIcon, Qt::LeftButton);
    EXPECT_TRUE(ui.lblDescription->isHidden());
    EXPECT_TRUE(ui.Image1->isVisible());
    QTest::mouseClick(ui.picIcon, Qt::LeftButton);
    EXPECT_TRUE(ui.lblDescription->isVisible());
    EXPECT_TRUE(ui.Image1->isHidden());
}

// The click goes to the fixture's opener, so opened_ must hold exactly one address, the bare home
// page.
TEST_F(WindowFixture, AboutDescriptionClickOpensTheHomePage) {
    Form();
    Ui().mnuAbout->trigger();
    QTest::mouseClick(Form().About()->Controls().lblDescription, Qt::LeftButton);
    EXPECT_EQ(opened_, QStringList{HomePageBare()});
}

// name becomes the test's suffix, and press performs one way of closing on the open box.
struct CloseCase {
    const char* name;
    std::function<void(AboutBox&)> press;
};

// Mixing WithParamInterface into WindowFixture lets TEST_P use the window helpers.
class AboutClose : public WindowFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutClose, DiscardsTheBoxAndShowsTheMainWindowAgain) {
    Form();
    Ui().mnuAbout->trigger();
    // A QPointer turns null when the box is deleted, so the test can observe the deletion without
    // touching a freed pointer.
    QPointer<AboutBox> about = Form().About();
    ASSERT_FALSE(about.isNull());

    GetParam().press(*about);
    // Closing only schedules the deletion, so Settle must run before the null checks.
    Settle();

    EXPECT_TRUE(about.isNull());
    EXPECT_EQ(Form().About(), nullptr);
    EXPECT_TRUE(Window().isVisible());
}

// The OK button, Return and Escape must each discard the box; the name lambda turns the const
// char* into the std::string that gtest needs for the test name.
INSTANTIATE_TEST_SUITE_P(
    Keys, AboutClose,
    ::testing::Values(
        CloseCase{"OkButton", [](AboutBox& box) { box.Controls().cmdOK->click(); }},
        CloseCase{"Enter", [](AboutBox& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        CloseCase{"Escape", [](AboutBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }}),
    [](const auto& info) { return std::string(info.param.name); });

class SystemInfo : public WindowFixture {
  protected:
    void TearDown() override {
        // Restores the default starter so that later tests never run against this fixture's fakes.
        SetProgramStarter({});
        WindowFixture::TearDown();
    }
    // Programs on the fake PATH, and whether starting works.
    void FakePath(QStringList present, bool starts) {
        // The first function is the finder: it returns "/usr/bin/" plus the program's name when
        // that name is in present, and an empty string otherwise. The second is the starter: it
        // records the path it is given and reports starts.
        SetProgramStarter({[present](const QString& program) {
                               return present.contains(program) ? "/usr/bin/" + program : QString();
                           },
                           [this, starts](const QString& path) {
                               started_ << path;
                               return starts;
                           }});
    }
    QStringList started_;
};

// All three programs are present but only kinfocenter is started, so the search puts it ahead of
// the other two and stops at the first program it finds; no box is shown.
TEST_F(SystemInfo, StartsTheFirstProgramFoundInOrder) {
    FakePath({"lshw-gtk", "hardinfo", "kinfocenter"}, true);
    Form();
    Ui().mnuAbout->trigger();
    Form().About()->Controls().cmdSysInfo->click();
    EXPECT_EQ(started_, QStringList{"/usr/bin/kinfocenter"});
    EXPECT_TRUE(Boxes().ShownBoxes().empty());
}

// With nothing on the fake PATH, nothing is started, and one box with the program's title, the
// "not available" text and an Ok button is shown instead.
TEST_F(SystemInfo, NoProgramShowsMessage28AndStartsNothing) {
    FakePath({}, true);
    Form();
    Ui().mnuAbout->trigger();
    Form().About()->Controls().cmdSysInfo->click();
    EXPECT_TRUE(started_.isEmpty());
    ASSERT_EQ(Boxes().ShownBoxes().size(), 1u);
    EXPECT_EQ(Boxes().ShownBoxes().front().title, QStringLiteral("Quillon"));
    EXPECT_EQ(Boxes().ShownBoxes().front().text, QString::fromUtf8("此时系统信息无效"));
    EXPECT_EQ(Boxes().ShownBoxes().front().buttons, Buttons::Ok);
}

// The program is found but fails to start: the attempt is still recorded and the same message
// follows. StartSysInfo is called directly, without the About box.
TEST_F(SystemInfo, AProgramThatCannotStartShowsMessage28) {
    FakePath({"cpu-x"}, false);
    Form();
    StartSysInfo(Window());
    EXPECT_EQ(started_, QStringList{"/usr/bin/cpu-x"});
    ASSERT_EQ(Boxes().ShownBoxes().size(), 1u);
    EXPECT_EQ(Boxes().ShownBoxes().front().text, QString::fromUtf8("此时系统信息无效"));
}

}  // namespace
}  // namespace quillon::testing
