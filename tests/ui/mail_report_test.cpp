/*
 * Checks the mailto text built from MailFacts. It runs: subject, blank body lines and time, then
 * note lines chosen by the language name, a rule, and program size, operating system, charset and
 * screen lines, each ended by %0D%0A. Facts() fixes every value, so each expected text is built
 * from kHead, the notes and Tail(). It also checks how DocumentUrl encodes the text for the
 * desktop, and that the mail menu entry hands this machine's report to the opener exactly once.
 */
#include "ui/mail_report.h"

#include <QAction>
#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>

#include "platform/system_facts.h"
#include "window_test_support.h"

namespace quillon::testing {
namespace {

// The subject carries the program's version line, and the body starts with five encoded line
// breaks before the time that Facts() sets.
const char kHead[] =
    "mailto:feedback@quillon.example.org?subject=Suggestion about Quillon V 1.3  Build 45"
    "&body=%0D%0A%0D%0A%0D%0A%0D%0A%0D%0A2024/5/3 14:05:09%0D%0A";
const char kRule[] = "-----------------------------------%0D%0A";
const char kEnglishNotes[] =
    "The following infomation can help the author to answer user's question,%0D%0A"
    "but if user don't want to provide them,delete them,please%0D%0A";

// Fixed values keep the report the same on every machine.
MailFacts Facts(const char* language) {
    MailFacts facts;
    facts.dateTime = QStringLiteral("2024/5/3 14:05:09");
    facts.curLanguage = QString::fromLatin1(language);
    facts.programName = QStringLiteral("quillon");
    facts.programSize = 123456;
    facts.osName = QStringLiteral("UNKNOWN_OS");
    facts.osVersion = QStringLiteral("6.1.0-18-amd64");
    facts.localeText = QStringLiteral("804(China,Chinese Simplified)");
    facts.screen = QSize(1920, 1080);
    return facts;
}

// The defaults match Facts(); a test can drop the size line by passing "" or swap the charset
// text. The screen is written as width*height.
QString Tail(const char* sizeLine = "quillon Size=123456%0D%0A",
             const char* charSet = "804(China,Chinese Simplified)") {
    return QString::fromUtf8(kRule) + QString::fromUtf8(sizeLine) +
           QStringLiteral("Operating System=UNKNOWN_OS 6.1.0-18-amd64%0D%0ACharSet=") +
           QString::fromUtf8(charSet) + QStringLiteral("%0D%0AScreen Resolution=1920*1080");
}

TEST(MailText, NoteLinesFollowTheLanguageNameExactly) {
    struct Case {
        const char* language;
        const char* notes;
    };
    // Only the exact lower-case names get Chinese notes; an empty name and "ChineseGB2312", which
    // differs only in case, both fall back to English.
    const Case cases[] = {
        {"chinesegb2312",
         "下面的信息可以帮助作者更好地解答用户的问题，%0D%0A"
         "如果用户觉得不适合或不需要提供给作者，请直接删除：%0D%0A"},
        {"chinesebig5",
         "下面的訊息可以幫助作者更好地解答使用者的問題，%0D%0A"
         "如果使用者覺得不適合或不需要提供給作者，請直接刪除：%0D%0A"},
        {"english", kEnglishNotes},
        {"", kEnglishNotes},
        {"ChineseGB2312", kEnglishNotes},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MailAddressText(Facts(c.language)),
                  QString::fromUtf8(kHead) + QString::fromUtf8(c.notes) + Tail())
            << c.language;
    }
}

// A missing program size drops its whole line including its break; a missing screen leaves the
// charset line, with its break, as the last line.
TEST(MailText, AFailedPartIsLeftOutWithItsLineBreak) {
    MailFacts noSize = Facts("english");
    noSize.programSize.reset();
    EXPECT_EQ(MailAddressText(noSize),
              QString::fromUtf8(kHead) + QString::fromUtf8(kEnglishNotes) + Tail(""));

    MailFacts noScreen = Facts("english");
    noScreen.screen.reset();
    EXPECT_TRUE(BuildMailReport(noScreen).endsWith(
        QStringLiteral("CharSet=804(China,Chinese Simplified)%0D%0A")));
}

// A locale code absent from the table is shown as its hex digits followed by empty parentheses.
TEST(MailText, ALocaleMissingFromTheTableShowsItsNumberOnly) {
    MailFacts facts = Facts("english");
    facts.localeText = LocaleText(0x3C0A);
    EXPECT_EQ(MailAddressText(facts), QString::fromUtf8(kHead) + QString::fromUtf8(kEnglishNotes) +
                                          Tail("quillon Size=123456%0D%0A", "3C0A()"));
}

// Spaces become %20 and Chinese characters become their UTF-8 percent codes, while the existing
// %0D%0A and the characters * = , ( ) pass through unchanged.
TEST(MailText, TheDesktopGetsSpacesAndChineseEncodedAndTheBreaksKept) {
    const QString text =
        QString::fromUtf8("mailto:a@b.org?subject=Hi  V 1.3&body=%0D%0A下 x*y=1,z(2)");
    EXPECT_EQ(DocumentUrl(text).toEncoded(),
              QByteArray("mailto:a@b.org?subject=Hi%20%20V%201.3&body=%0D%0A%E4%B8%8B%20x*y=1,"
                         "z(2)"));
}

TEST_F(WindowFixture, MailEntryHandsThisMachinesReportToTheOpener) {
    // The executable as it would lie in the program folder.
    QFile program(ProgramDir() + "/" + QFileInfo(ProgramFilePath()).fileName());
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(QByteArray(4321, 'x'));
    program.close();
    Form();

    // The report's time is read between these two moments; if a second boundary falls between
    // them, either text is accepted.
    const QDateTime before = QDateTime::currentDateTime();
    Ui().mnuMail->trigger();
    const QDateTime after = QDateTime::currentDateTime();

    ASSERT_EQ(opened_.size(), 1);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The report gives the screen in device pixels, so the logical size is scaled by the pixel
    // ratio.
    const QSize pixels = screen->size() * screen->devicePixelRatio();
    MailFacts facts;
    facts.curLanguage = QStringLiteral("chinesegb2312");
    facts.programName = QStringLiteral("quillon");
    facts.programSize = 4321;
    facts.osName = QStringLiteral("UNKNOWN_OS");
    // The OS version is read the same way the code under test reads it, so the comparison does not
    // depend on the machine.
    facts.osVersion = GetOSVersionNumber();
    facts.localeText = QStringLiteral("804(China,Chinese Simplified)");
    facts.screen = pixels;
    QStringList expected;
    for (const QDateTime& moment : {before, after}) {
        facts.dateTime = GeneralDateTimeText(moment, QLocale::system());
        expected << MailAddressText(facts);
    }
    EXPECT_TRUE(expected.contains(opened_.front())) << opened_.front().toStdString();
    EXPECT_TRUE(Boxes().ShownBoxes().empty());
}

}  // namespace
}  // namespace quillon::testing
