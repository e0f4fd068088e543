#include <gtest/gtest.h>

#include <QApplication>

#include "platform/program_info.h"

// Window tests run real widgets; without a display they use the offscreen
// platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The suites are written for the name the program ships under.
    quillon::SetProgramBaseNameForTesting(QStringLiteral("quillon"));
    return RUN_ALL_TESTS();
}
