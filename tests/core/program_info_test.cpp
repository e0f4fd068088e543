/*
 * Checks how the program's base name comes from the executable path and that the ini file is named
 * after it. Also checks how version text is built from a dotted version number. Tests that change
 * the base name set it back to "quillon", the name the other tests expect.
 */
#include "platform/program_info.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "lang/ini.h"
#include "platform/data_folder.h"
#include "qt_print.h"
#include "scratch_folder.h"

namespace quillon {
namespace {

TEST(ProgramName, IsTheRunningExecutablesOwnName) {
    // With the override cleared, the base name is the real executable's. The last line sets the
    // override back to "quillon".
    SetProgramBaseNameForTesting({});
    EXPECT_EQ(ProgramBaseName(), "quillon_core_tests");
    SetProgramBaseNameForTesting("quillon");
}

TEST(ProgramName, DropsTheFolderAndTheLastExtension) {
    struct Case {
        const char* name;
        const char* path;
        const char* expected;
    };
    // Only the folder and the last extension go, so "batch.renamer.bin" keeps "batch.renamer".
    const Case cases[] = {
        {"plain", "/opt/quillon/quillon", "quillon"},
        {"renamed copy", "/home/ann/bin/renamer", "renamer"},
        {"windows style", "/mnt/c/tools/renamer.exe", "renamer"},
        {"dots inside", "/opt/q/batch.renamer.bin", "batch.renamer"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramBaseNameOf(c.path), c.expected) << c.name;
    }
}

TEST(ProgramName, ACopyStartedAsRenamerKeepsRenamerIni) {
    testing::ScratchFolder folder;
    SetProgramFolderForTesting(folder.Path());
    // Every folder counts as writable here, and the ini is expected in the program folder under
    // the base name.
    SetFolderWritableTestForTesting([](const QString&) { return true; });
    SetProgramBaseNameForTesting("renamer");
    EXPECT_EQ(GetIniPath(), folder.PathOf("renamer.ini"));
    SetProgramBaseNameForTesting("quillon");
    SetFolderWritableTestForTesting({});
    SetProgramFolderForTesting({});
}

TEST(ProgramVersion, ComesFromTheBuildsOneVersionNumber) {
    EXPECT_EQ(GetVersionText(false), "V 1.3");
    EXPECT_EQ(GetVersionText(true), "V 1.3  Build 45");
}

TEST(ProgramVersion, NumbersAreDecimalWithoutLeadingZeros) {
    // Each part is read as a decimal number, so "01.03.045" gives 1, 3 and 45. A missing minor
    // part becomes 0. The build appears only when asked for, after two spaces.
    EXPECT_EQ(VersionText("2.10.7", true), "V 2.10  Build 7");
    EXPECT_EQ(VersionText("01.03.045", true), "V 1.3  Build 45");
    EXPECT_EQ(VersionText("4", false), "V 4.0");
}

}  // namespace
}  // namespace quillon
