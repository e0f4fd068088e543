#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "window_test_support.h"

namespace quillon::testing {
namespace {

// Every control's own enabled flag, by its object name.
TEST_F(WindowFixture, DisableThenEnableRestoresTheStatesFound) {
    Form();
    // Lock a box inside the disabled prefix frame as well, so a child's own
    // flag must survive its frame's round trip.
    Ui().Option1[0]->click();
    Ui().ChkNoCounter->click();
    Ui().Option1[1]->click();
    ASSERT_FALSE(OwnEnabled(Ui().Frame15));
    ASSERT_FALSE(OwnEnabled(Ui().TxtIncrement));
    Ui().mnuMail->setEnabled(false);
    const auto before = EnabledStates(Window().AllControls());

    Window().DisableAllControls();
    for (const WindowControl& control : Window().AllControls()) {
        EXPECT_FALSE(OwnEnabled(control.object)) << control.name.toStdString();
    }
    EXPECT_FALSE(Ui().CmdRenamer->isEnabled());
    EXPECT_FALSE(Ui().mnuExit->isEnabled());

    Window().EnableAllControls();
    EXPECT_EQ(EnabledStates(Window().AllControls()), before);
    EXPECT_FALSE(Ui().Frame15->isEnabled());
    EXPECT_FALSE(Ui().mnuMail->isEnabled());
    EXPECT_TRUE(Ui().Frame16->isEnabled());
}

TEST_F(WindowFixture, TagsMarkWhatWasDisabledAlready) {
    Form();
    Window().DisableAllControls();
    EXPECT_EQ(Tag(Ui().Frame15), QStringLiteral("DISABLED"));
    EXPECT_EQ(Tag(Ui().Frame16), QString());
    EXPECT_EQ(Tag(Ui().Txtnewprefix), QString());  // its own flag was on
    Window().EnableAllControls();
}

TEST_F(WindowFixture, SecondRoundTripAfterAnOptionChangeFollowsTheNewStates) {
    Form();
    Window().DisableAllControls();
    Window().EnableAllControls();
    Ui().Option1[0]->click();  // prefix frame on, suffix frame off
    Window().DisableAllControls();
    Window().EnableAllControls();
    EXPECT_TRUE(Ui().Frame15->isEnabled());
    EXPECT_FALSE(Ui().Frame16->isEnabled());
}

}  // namespace
}  // namespace quillon::testing
