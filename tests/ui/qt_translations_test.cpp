/*
 * Tests that Qt's own dialog texts follow the program's language choice. A name-to-locale table is
 * checked, then the interface language is switched through the language menu and the OK and No
 * buttons of a fresh message box are read after each switch. A last test drives the real
 * message-box implementation and checks that it shows text as plain text with line breaks made
 * uniform.
 */
#include "ui/qt_translations.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "ui/message_boxes.h"
#include "window_test_support.h"

namespace quillon::testing {
namespace {

// The texts of the OK and No buttons of a standard message box now.
QStringList ButtonTexts() {
    // A fresh box is built on every call, so it picks up whichever Qt translation is installed at
    // that moment; the title and text are never read.
    QMessageBox box(QMessageBox::Question, "t", "x", QMessageBox::Ok | QMessageBox::No);
    return {box.button(QMessageBox::Ok)->text(), box.button(QMessageBox::No)->text()};
}

// Language names map to locale names, and a name with no Qt translation maps to no locale at all.
// "German" is matched even though it is capitalised, and "english" gives no locale just as an
// unknown name does.
TEST(QtTranslations, FollowTheLanguageFilesLanguage) {
    struct Case {
        const char* language;
        const char* locale;  // empty: none
    };
    const Case cases[] = {
        {"chinesegb2312", "zh_CN"}, {"chinesebig5", "zh_TW"}, {"english", ""},
        {"french", "fr_FR"},        {"German", "de_DE"},      {"klingonish", ""},
    };
    for (const Case& c : cases) {
        const std::optional<QLocale> locale = QtTranslationLocaleFor(c.language);
        // An absent locale is compared as an empty string, so the rows with "" expect no locale
        // rather than an empty one.
        EXPECT_EQ(locale ? locale->name() : QString(), QString::fromLatin1(c.locale)) << c.language;
    }
}

TEST_F(WindowFixture, ButtonsSpeakTheInterfacesLanguageAndSwitchWithIt) {
    Form();
    // Right after Form() the standard buttons already carry the first pair of Chinese texts; the
    // `&N` shortcut marker stays inside the No text.
    EXPECT_EQ(ButtonTexts(), QStringList({QString::fromUtf8("确定"), QString::fromUtf8("否(&N)")}));

    // Triggering the menu action, not calling the translation function, checks that the language
    // menu itself switches Qt's texts.
    for (QAction* entry : Ui().mnuLangs) {
        if (entry->text() == QLatin1String("chinesebig5")) entry->trigger();
    }
    EXPECT_EQ(ButtonTexts(), QStringList({QString::fromUtf8("確定"), QString::fromUtf8("否(&N)")}));

    for (QAction* entry : Ui().mnuLangs) {
        if (entry->text() == QLatin1String("English")) entry->trigger();
    }
    // With English chosen the stock Qt texts come back, including the `&` shortcut on No.
    EXPECT_EQ(ButtonTexts(), QStringList({"OK", "&No"}));
    // Called with an empty name so that the translation left behind by the menu switches does not
    // carry into later tests in the same process.
    UseQtTranslations(QString());
}

// The real box shows a message as plain text, one line per line break.
TEST_F(WindowFixture, RealBoxShowsEachLineWithoutStrayCharacters) {
    // Unlike the fixture's scripted boxes, this is the implementation that really puts a
    // QMessageBox on screen.
    std::unique_ptr<MessageBoxes> boxes = MakeDialogMessageBoxes();
    QString shownText;
    Qt::TextFormat format = Qt::AutoText;
    // Show() blocks in the box's modal loop; this zero-delay timer fires inside that loop, finds
    // the visible box among the top-level widgets, records its text and format and clicks OK so
    // that Show() returns.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                shownText = box->text();
                format = box->textFormat();
                box->button(QMessageBox::Ok)->click();
            }
        }
    });
    // The "<TITLE>" would be taken as markup under automatic format detection, and each "\r\n"
    // pair is expected to arrive as a single "\n".
    boxes->Show(nullptr, "t", "<TITLE>\r\n\r\nline 2\r\n", Buttons::Ok, Icon::Information);
    EXPECT_EQ(shownText, QStringLiteral("<TITLE>\n\nline 2\n"));
    EXPECT_EQ(format, Qt::PlainText);
}

}  // namespace
}  // namespace quillon::testing
