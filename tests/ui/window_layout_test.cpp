/*
 * Checks how the main window lays out its controls. ScaledFontSize is tested against a table of
 * point sizes and height ratios. Fixture tests form the window and record each control's geometry
 * by object name through Places. They then maximise, minimise, restore or drag the border and
 * compare the new geometry with the recorded one. Settle drains queued events so that the resize
 * handling set off by show calls has run before any geometry is read.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "ui/control_layout.h"
#include "ui/drive_list.h"
#include "ui/file_list.h"
#include "ui/folder_list_box.h"
#include "window_test_support.h"

namespace quillon::testing {
namespace {

// One row of the font table: the design point size, the inner height before and after a resize,
// and the size ScaledFontSize must return; name becomes the test name.
struct FontCase {
    const char* name;
    double points;
    double oldHeight;
    double newHeight;
    double expected;
};

// Each expectation is points times newHeight/oldHeight, rounded with halves going to the even
// neighbour, then held between 9 and 11. For example, 9 at 200/100 gives 18 and is held at 11, and
// 11 at 50/100 gives 5.5 and is raised to 9.
const FontCase kFontCases[] = {
    {"Unchanged", 9, 100, 100, 9},        {"SmallDesignSizeRaisedToNine", 7.8, 100, 100, 9},
    {"GrowsWithHeight", 9, 100, 120, 11},  // 10.8 -> 11
    {"HeldAtEleven", 9, 100, 200, 11},    {"HalfGoesToEvenDown", 10.5, 1, 1, 10},
    {"HalfGoesToEvenUp", 9.5, 1, 1, 10},  {"ShrinksToNineAtMost", 11, 100, 50, 9},
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const FontCase& c, std::ostream* out) {
    *out << c.name;
}

class FontScaling : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontScaling, ScalesByHeightAndKeepsNineToEleven) {
    const FontCase& c = GetParam();
    EXPECT_EQ(ScaledFontSize(c.points, c.oldHeight, c.newHeight), c.expected);
}

// The generator turns each row's name into the test's suffix, so names must stay unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FontScaling, ::testing::ValuesIn(kFontCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Maps each control's object name to its geometry. Controls without a widget are skipped, and a
// repeated object name keeps only the last geometry.
std::map<QString, QRect> Places(const WindowControls& controls) {
    std::map<QString, QRect> places;
    for (const WindowControl& control : controls) {
        if (QWidget* widget = control.Widget()) {
            places[widget->objectName()] = widget->geometry();
        }
    }
    return places;
}

// Controls whose heights the resize handler sets instead of scaling them, so
// their places are not compared with the ones before.
bool HeightSetByTheResizeHandler(const QString& name) {
    static const QStringList kNames{"File3",        "Dir3",          "Txtnewprefix",
                                    "TxtIncrement", "TxtNewpostfix", "Text6"};
    return kNames.contains(name);
}

class WindowLayout : public WindowFixture {
  protected:
    // Size of the central widget, which the layout memory and the scaling ratios are measured
    // against.
    QSize Inner() { return Window().centralWidget()->size(); }

    // Runs the event loop five times so that events posted while earlier ones were handled are
    // also delivered before geometry is read.
    void Settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};

// Forming the window only stores the inner size, times 15, in the layout memory. No scaling runs,
// so the renamer button keeps its design geometry and Label8 keeps its 7.8 point design font.
TEST_F(WindowLayout, FirstLayoutOnlyRecordsTheInnerSize) {
    Form();
    EXPECT_EQ(Window().Layout().width, Inner().width() * 15.0);
    EXPECT_EQ(Window().Layout().height, Inner().height() * 15.0);
    EXPECT_EQ(Ui().CmdRenamer->geometry(), QRect(496, 320, 121, 25));
    EXPECT_EQ(Ui().Label8->font().pointSizeF(), 7.8);
}

TEST_F(WindowLayout, MaximiseScalesEveryControlAndRestoreScalesBack) {
    Form();
    Settle();
    const QSize normal = Inner();
    const auto before = Places(Window().AllControls());
    const QRect renamer = Ui().CmdRenamer->geometry();

    Window().showMaximized();
    QTRY_VERIFY(Inner().width() > normal.width());
    Settle();
    // Ratios of the maximised to the normal inner size. Each scaled edge must lie within one pixel
    // of the old edge times its ratio, which allows for rounding.
    const double rx = double(Inner().width()) / normal.width();
    const double ry = double(Inner().height()) / normal.height();
    const QRect big = Ui().CmdRenamer->geometry();
    EXPECT_NEAR(big.x(), renamer.x() * rx, 1.0);
    EXPECT_NEAR(big.y(), renamer.y() * ry, 1.0);
    EXPECT_NEAR(big.width(), renamer.width() * rx, 1.0);
    EXPECT_NEAR(big.height(), renamer.height() * ry, 1.0);
    // Fonts follow the height ratio but must land between 9 and 11 points for every control that
    // has a widget.
    for (const WindowControl& control : Window().AllControls()) {
        if (QWidget* widget = control.Widget()) {
            EXPECT_GE(widget->font().pointSizeF(), 9) << control.name.toStdString();
            EXPECT_LE(widget->font().pointSizeF(), 11) << control.name.toStdString();
        }
    }
    // The lists fill the file frame; the text boxes take the label height.
    EXPECT_EQ(Ui().File3->height(), Ui().Frame1->height() - Ui().Drive3->height() - 1);
    EXPECT_EQ(Ui().Dir3->height(), Ui().File3->height());
    EXPECT_EQ(Ui().Text6->height(), Ui().Label15->height());

    Window().showNormal();
    QTRY_COMPARE(Inner(), normal);
    Settle();
    const auto after = Places(Window().AllControls());
    for (const auto& [name, place] : before) {
        // Back at the normal size, every other control must be within 2 pixels of its first place,
        // allowing for rounding in both the scale up and the scale down.
        if (HeightSetByTheResizeHandler(name)) continue;
        const QRect& back = after.at(name);
        EXPECT_NEAR(back.x(), place.x(), 2) << name.toStdString();
        EXPECT_NEAR(back.y(), place.y(), 2) << name.toStdString();
        EXPECT_NEAR(back.width(), place.width(), 2) << name.toStdString();
        EXPECT_NEAR(back.height(), place.height(), 2) << name.toStdString();
    }
}

TEST_F(WindowLayout, MinimisedIsSkippedAndRestoreKeepsPlaces) {
    Form();
    Settle();
    const QSize normal = Inner();
    const auto before = Places(Window().AllControls());
    const LayoutMemory memory = Window().Layout();

    Window().showMinimized();
    Settle();
    Window().HandleResize();  // as a resize while minimised would
    // The stored width is unchanged, so the minimised size never becomes the base for later
    // ratios.
    EXPECT_EQ(Window().Layout().width, memory.width);

    Window().showNormal();
    QTRY_COMPARE(Inner(), normal);
    Settle();
    // At ratio 1 this pass must put every scaled control exactly where it was, with no rounding
    // drift.
    Window().HandleResize();
    const auto after = Places(Window().AllControls());
    for (const auto& [name, place] : before) {
        if (HeightSetByTheResizeHandler(name)) continue;
        EXPECT_EQ(after.at(name), place) << name.toStdString();
    }
    // A real resize pass brings every font into range, even at ratio 1.
    EXPECT_EQ(Ui().Label8->font().pointSizeF(), 9);
}

TEST_F(WindowLayout, FirstShowCentresTheWindow) {
    Form();
    Settle();
    // The frame, not just the client area, must be centred on the screen's available area, to
    // within a pixel.
    const QPoint centre = Window().screen()->availableGeometry().center();
    EXPECT_NEAR(Window().frameGeometry().center().x(), centre.x(), 1);
    EXPECT_NEAR(Window().frameGeometry().center().y(), centre.y(), 1);
}

TEST_F(WindowLayout, DraggingTheBorderSnapsBackToTheDesignSize) {
    Form();
    Settle();
    const QSize designed = Window().size();
    // Resizing by code stands in for a border drag. QTRY_COMPARE waits until the resize handling
    // has put the size back.
    Window().resize(designed + QSize(100, 80));
    QTRY_COMPARE(Window().size(), designed);
}

}  // namespace
}  // namespace quillon::testing
