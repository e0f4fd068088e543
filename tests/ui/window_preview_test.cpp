/*
 * Drives the rename options of the main window and checks the preview in Text6 and the prefix,
 * increment and suffix boxes. Each table case lists steps that Run carries out in order: writing
 * box text, clicking ChkNoCounter, or clicking a radio button written as OptionN(i). Before
 * comparing, any <8> in the expected preview is swapped for message 8 of the current language.
 * Separate tests check which frames and controls each option enables or locks.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "lang/message_catalogue.h"
#include "window_test_support.h"

namespace quillon::testing {
namespace {

// Steps: "prefix=Pre", "increment=1", "suffix=txt", "Text6=..." write into a
// box as a program would; "Option2(0)" clicks a button; "ChkNoCounter"
// clicks the box. Expectations use the same box names, and "Text6" may
// hold "<8>" for message 8.
struct PreviewCase {
    const char* name;
    std::vector<const char*> steps;
    // Expected Text6 text after all steps have run.
    const char* preview;
    std::vector<const char*> boxes;  // expected box texts, "name=value"
};

// Step order matters: text typed after a button is clicked does not change the preview, as
// TypingAfterChoosingChangesNothing shows. Box text is therefore written before the click that
// should use it.
const PreviewCase kCases[] = {
    {"AtStartUp", {}, "Preview.html", {}},
    {"SuffixReplace", {"suffix=txt", "Option3(0)"}, "Preview.txt", {}},
    {"SuffixBefore", {"suffix=txt", "Option3(1)"}, "Preview.txt.html", {}},
    {"SuffixAfter", {"suffix=txt", "Option3(0)", "Option3(2)"}, "Preview.html.txt", {}},
    {"SuffixReplaceEmptyFallsBack", {"Option3(0)"}, "Preview.html", {}},
    {"SuffixEndingInDotsAndSpacesDropsThem",
     {"suffix=txt. .", "Option3(0)", "Option3(2)"},
     "Preview.html.txt",
     {}},
    {"PrefixReplace", {"Option1(0)", "prefix=Pre", "increment=1", "Option2(0)"}, "Pre1.html", {}},
    {"PrefixBefore",
     {"Option1(0)", "prefix=Pre", "increment=1", "Option2(0)", "Option2(1)"},
     "Pre1Preview.html",
     {}},
    {"PrefixAfter",
     {"Option1(0)", "prefix=Pre", "increment=1", "Option2(2)"},
     "PreviewPre1.html",
     {}},
    {"PrefixDeleteShowsExampleAndEmptiesIncrement",
     {"Option1(0)", "prefix=Pre", "increment=1", "Option2(3)"},
     "<8>.html",
     {"increment="}},
    {"PrefixOnlyEmptiesSuffixBox", {"suffix=txt", "Option1(0)"}, "Preview.html", {"suffix="}},
    {"WholeNameRunsBoxTextsTogether",
     {"prefix=Pre", "suffix=txt", "Option1(2)"},
     "Pretxt",
     {"prefix=", "suffix="}},
    {"WholeNameWithEmptyBoxes", {"Option1(2)"}, "Preview.html", {}},
    {"WholeNameBoxTextEndingInSpace",
     {"prefix=Pre", "suffix=txt ", "Option1(2)"},
     "Pretxt",
     {"prefix=", "suffix="}},
    {"WholeNameReplaceBoth",
     {"Option1(2)", "prefix=Pre", "increment=1", "suffix=txt", "Option2(0)", "Option3(0)"},
     "Pre1.txt",
     {}},
    {"WholeNameDeleteKeepsPrefixHalf",
     {"Option1(2)", "prefix=Pre", "increment=1", "Option2(0)", "Option2(3)"},
     "Pre1.html",
     {"increment="}},
    {"ReplaceFillsEmptyIncrementAndBeforeKeepsIt",
     {"Option1(0)", "prefix=Pre", "Option2(0)", "Option2(1)"},
     "Pre1Preview.html",
     {"increment=1"}},
    {"TypingAfterChoosingChangesNothing",
     {"Option1(0)", "prefix=Pre", "increment=1", "Option2(0)", "prefix=Other"},
     "Pre1.html",
     {}},
    {"BackToSuffixOnlyEmptiesPrefixBox",
     {"Option1(0)", "prefix=Pre", "increment=1", "Option2(0)", "Option1(1)"},
     "Preview.html",
     {"prefix="}},
    {"WritingIntoTheFieldShowsTheHalves",
     {"suffix=txt", "Option3(0)", "Text6=something else"},
     "Preview.txt",
     {}},
};

void PrintTo(const PreviewCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowPreview : public WindowFixture, public ::testing::WithParamInterface<PreviewCase> {
  protected:
    // An unknown name records a failure but still returns Text6, so the caller never dereferences
    // null and the test goes on.
    QLineEdit* Box(const QString& name) {
        if (name == QLatin1String("prefix")) return Ui().Txtnewprefix;
        if (name == QLatin1String("suffix")) return Ui().TxtNewpostfix;
        if (name == QLatin1String("increment")) return Ui().TxtIncrement;
        if (name == QLatin1String("Text6")) return Ui().Text6;
        ADD_FAILURE() << "no box " << name.toStdString();
        return Ui().Text6;
    }

    void Run(const QString& step) {
        // A step with '=' at position 1 or later is box text. A step with no '=', or with '='
        // first, is a button or the check box.
        const int equals = step.indexOf(QLatin1Char('='));
        if (equals > 0) {
            Box(step.left(equals))->setText(step.mid(equals + 1));
            return;
        }
        if (step == QLatin1String("ChkNoCounter")) return Ui().ChkNoCounter->click();
        // Button steps must read exactly OptionN(i) with single digits. Character 6 is the group
        // and character 8 the index, so Option3(2) gives group 3, index 2. Any group other than 1
        // or 2 is taken as 3.
        const int group = step.at(6).digitValue();
        const int index = step.at(8).digitValue();
        QRadioButton* button = group == 1   ? Ui().Option1[index]
                               : group == 2 ? Ui().Option2[index]
                                            : Ui().Option3[index];
        // Qt ignores a click on a disabled button, which would leave the preview silently
        // unchanged. The assertion ends only Run, so the remaining steps still run.
        ASSERT_TRUE(button->isEnabled()) << step.toStdString() << " cannot be clicked";
        button->click();
    }
};

TEST_P(WindowPreview, ShowsWhatTheOptionsMakeOfTheSample) {
    const PreviewCase& c = GetParam();
    Form();
    for (const char* step : c.steps) Run(QString::fromUtf8(step));

    QString expected = QString::fromUtf8(c.preview);
    // Message 8 comes from the current language, so the expectation follows whatever text that
    // language holds.
    expected.replace(QStringLiteral("<8>"), GetMessage(8));
    EXPECT_EQ(Ui().Text6->text(), expected);
    // Only boxes named in the case are checked; the others may hold anything.
    for (const char* box : c.boxes) {
        const QString line = QString::fromUtf8(box);
        const int equals = line.indexOf(QLatin1Char('='));
        EXPECT_EQ(Box(line.left(equals))->text(), line.mid(equals + 1)) << box;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowPreview, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowFixture, DeleteExampleComesFromTheLanguage) {
    Form();
    ASSERT_FALSE(GetMessage(8).isEmpty());
    Ui().Option1[0]->click();
    Ui().Option2[3]->click();
    EXPECT_EQ(Ui().Text6->text(), GetMessage(8) + QStringLiteral(".html"));
}

TEST_F(WindowFixture, WhatToChangeUnlocksTheMatchingFrames) {
    Form();
    // At start-up only Frame16 is enabled. Option1[0] swaps the two, and Option1[2] enables both.
    EXPECT_FALSE(Ui().Frame15->isEnabled());
    EXPECT_TRUE(Ui().Frame16->isEnabled());
    Ui().Option1[0]->click();
    EXPECT_TRUE(Ui().Frame15->isEnabled());
    EXPECT_FALSE(Ui().Frame16->isEnabled());
    Ui().Option1[2]->click();
    EXPECT_TRUE(Ui().Frame15->isEnabled());
    EXPECT_TRUE(Ui().Frame16->isEnabled());
}

TEST_F(WindowFixture, NoCounterLocksTheIncrementAndReplaceForbidsIt) {
    Form();
    Ui().Option1[0]->click();
    Ui().TxtIncrement->setText(QStringLiteral("5"));

    // Ticking the box empties and disables the increment box. Option2[0] then unticks and disables
    // the box, re-enables the increment box and fills in 1.
    Ui().ChkNoCounter->click();
    EXPECT_TRUE(Ui().TxtIncrement->text().isEmpty());
    EXPECT_FALSE(Ui().TxtIncrement->isEnabled());

    Ui().Option2[0]->click();
    EXPECT_FALSE(Ui().ChkNoCounter->isChecked());
    EXPECT_FALSE(Ui().ChkNoCounter->isEnabled());
    EXPECT_TRUE(Ui().TxtIncrement->isEnabled());
    EXPECT_EQ(Ui().TxtIncrement->text(), QStringLiteral("1"));

    // Delete locks the box too but leaves its tick alone; before frees it.
    Ui().Option2[1]->click();
    Ui().ChkNoCounter->click();
    Ui().Option2[3]->click();
    EXPECT_TRUE(Ui().ChkNoCounter->isChecked());
    EXPECT_FALSE(Ui().ChkNoCounter->isEnabled());
    Ui().Option2[2]->click();
    EXPECT_TRUE(Ui().ChkNoCounter->isEnabled());
}

}  // namespace
}  // namespace quillon::testing
