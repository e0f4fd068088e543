/*
 * Tests AskToOpenOutputFolder. Given a run report, it asks a Yes/No question built from a message
 * number, and returns the output folder on Yes or an empty string otherwise. A scripted user
 * supplies one answer and records each question asked, so each row checks whether the question was
 * asked, what it showed, and what came back.
 */
#include "rename/engine/output_folder_report.h"

#include <gtest/gtest.h>

#include "core/run_fake_host.h"
#include "lang/message_numbers.h"
#include "platform/program_info.h"

namespace quillon {
namespace {

using testing::ScriptedUser;

// Gives a fixed template for the one message the report uses and a numbered marker for any other.
// The expected text can then be rebuilt with arg: file count first, folder second.
QString Lookup(int number) {
    return number == msg::kFilesPlacedInOutputFolder ? QStringLiteral("[%1] into [%2]?")
                                                     : QStringLiteral("msg%1").arg(number);
}

struct ReportCase {
    const char* label;
    QString outputFolder;
    int filesRenamed;
    Answer answer;
    bool asked;
    QString opened;
};

// Makes a failing row print as its label in gtest output, not as raw bytes.
void PrintTo(const ReportCase& row, std::ostream* out) {
    *out << row.label;
}

class OutputFolderReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(OutputFolderReport, TellsWhereTheFilesWentAndOpensOnYes) {
    const ReportCase& row = GetParam();
    RunReport report;
    report.outputFolder = row.outputFolder;
    report.filesRenamed = row.filesRenamed;
    ScriptedUser user;
    user.answers = {row.answer};

    EXPECT_EQ(AskToOpenOutputFolder(report, user, Lookup), row.opened);
    // No question is expected when the run renamed in place (no output folder) or placed no files.
    ASSERT_EQ(user.asked.size(), row.asked ? 1 : 0);
    if (!row.asked) return;
    EXPECT_EQ(user.asked.first().text,
              QStringLiteral("[%1] into [%2]?").arg(row.filesRenamed).arg(row.outputFolder));
    EXPECT_EQ(user.asked.first().title, ApplicationTitle());
    EXPECT_EQ(user.asked.first().buttons, Buttons::YesNo);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, OutputFolderReport,
    ::testing::Values(ReportCase{"Yes", "/out/Music/", 12, Answer::Yes, true, "/out/Music/"},
                      ReportCase{"No", "/out/Music/", 12, Answer::No, true, {}},
                      // A folder name that looks like a placeholder stays as it is.
                      ReportCase{"PercentInTheFolder", "/out/%1 %2/", 3, Answer::Yes, true,
                                 "/out/%1 %2/"},
                      ReportCase{"RunInPlace", {}, 12, Answer::Yes, false, {}},
                      ReportCase{"NothingPlaced", "/out/Music/", 0, Answer::Yes, false, {}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quillon
