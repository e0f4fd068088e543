/*
 * Tests what happens when the main window closes. Closing or choosing Exit asks a Yes/No question,
 * and No keeps the window visible. Yes ends the program, which the fixture records in ends_. When
 * the "first" setting is on, the first exit hands the home page to the opener, whose calls are
 * listed in opened_, and then writes "0" so later exits open nothing. An opener that fails leads
 * to a stop-icon box, but the program still ends. A table test then checks how DocumentUrl turns
 * targets into URLs.
 */
#include <QAction>

#include "lang/maker_addresses.h"
#include "lang/message_catalogue.h"
#include "window_test_support.h"

namespace quillon::testing {
namespace {

// Built from the view's data pointer and size, so the text does not rely on a terminating null.
const QString kHomePage = QString::fromLatin1(kHomePageAddress.data(), kHomePageAddress.size());

// With No scripted, close() returns false: nothing ends and nothing is opened.
TEST_F(WindowFixture, AnsweringNoKeepsTheProgramRunning) {
    Form();
    Boxes().Script(Answer::No);
    EXPECT_FALSE(Window().close());
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(ends_, 0);
    EXPECT_TRUE(opened_.isEmpty());

    ASSERT_EQ(Boxes().ShownBoxes().size(), 1u);
    const auto& box = Boxes().ShownBoxes().front();
    EXPECT_EQ(box.title, ApplicationTitle());
    EXPECT_EQ(box.buttons, Buttons::YesNo);
    EXPECT_EQ(box.icon, Icon::Question);
    // The question starts with catalogue message 9 followed by a blank line written as two CRLF
    // pairs. It ends with "||" and the home page.
    EXPECT_TRUE(box.text.startsWith(GetMessage(9) + QStringLiteral("\r\n\r\n")));
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("||") + kHomePage));
}

TEST_F(WindowFixture, ExitCommandAsksTheSameQuestion) {
    Form();
    Boxes().Script(Answer::No);
    Ui().mnuExit->trigger();
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Boxes().ShownBoxes().size(), 1u);

    // The second trigger, answered Yes, hides the window and counts exactly one end.
    Boxes().Script(Answer::Yes);
    Ui().mnuExit->trigger();
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(ends_, 1);
}

TEST_F(WindowFixture, FirstExitOpensTheHomePageOnce) {
    Form();
    Boxes().Script(Answer::Yes);
    EXPECT_TRUE(Window().close());
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(opened_, QStringList({kHomePage}));
    EXPECT_EQ(Setting("first"), QStringLiteral("0"));

    // Called again after "first" was written as "0", so the home page must not be handed to the
    // opener a second time.
    CheckFirstRun(Window());  // the next exit
    EXPECT_EQ(opened_.size(), 1);
}

// Writing "1" by hand turns the offer back on for the next check.
TEST_F(WindowFixture, FirstSetToOneOffersThePageAgain) {
    WriteSetting("first", QStringLiteral("1"));
    Form();
    CheckFirstRun(Window());
    EXPECT_EQ(opened_, QStringList({kHomePage}));
    EXPECT_EQ(Setting("first"), QStringLiteral("0"));
}

TEST_F(WindowFixture, AnOpenerThatFailsShowsTheErrorBoxAndTheProgramStillEnds) {
    // The opener now reports failure, so a second box, the error box, follows the question.
    openerWorks_ = false;
    Form();
    Boxes().Script(Answer::Yes);
    EXPECT_TRUE(Window().close());
    EXPECT_EQ(ends_, 1);
    ASSERT_EQ(Boxes().ShownBoxes().size(), 2u);
    const auto& box = Boxes().ShownBoxes().back();
    EXPECT_EQ(box.title, QStringLiteral("Sorry for inconvenience"));
    EXPECT_EQ(box.icon, Icon::Stop);
    EXPECT_EQ(box.buttons, Buttons::Ok);
    EXPECT_EQ(box.text, QStringLiteral("Can't find default program to open: \r\n\"") + kHomePage +
                            QStringLiteral("\"\r\nYou have to open it manually!"));
}

}  // namespace
}  // namespace quillon::testing

namespace quillon::testing {
namespace {

// Targets that are addresses pass through unchanged, and a plain path becomes a file URL, with its
// space kept as written.
TEST(DocumentUrl, AddressesStayAddressesAndEverythingElseIsAFile) {
    struct Row {
        const char* target;
        const char* url;
    };
    const Row rows[] = {
        {"https://quillon.example.org/", "https://quillon.example.org/"},
        {"mailto:feedback@quillon.example.org?subject=Hi",
         "mailto:feedback@quillon.example.org?subject=Hi"},
        {"/tmp/read me.txt", "file:///tmp/read me.txt"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DocumentUrl(QString::fromUtf8(row.target)).toString(), QString::fromUtf8(row.url))
            << row.target;
    }
    // A name that looks like another scheme is a file in the current folder.
    const QUrl odd = DocumentUrl(QStringLiteral("javascript:alert(1)"));
    EXPECT_TRUE(odd.isLocalFile());
    EXPECT_EQ(odd.toLocalFile(), QDir::currentPath() + QStringLiteral("/javascript:alert(1)"));
}

}  // namespace
}  // namespace quillon::testing
