// The test programs carry their own file names; the suites are written for
// the name the program ships under, which names the settings file and the
// boxes titled with the program's file name.

#include <gtest/gtest.h>

#include "platform/program_info.h"

namespace {

class ShippedName : public ::testing::Environment {
  public:
    void SetUp() override { quillon::SetProgramBaseNameForTesting(QStringLiteral("quillon")); }
    void TearDown() override { quillon::SetProgramBaseNameForTesting(QString()); }
};

[[maybe_unused]] ::testing::Environment* const kShippedName =
    ::testing::AddGlobalTestEnvironment(new ShippedName);

}  // namespace
