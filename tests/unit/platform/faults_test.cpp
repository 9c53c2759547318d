/*
 * Checks how RunReportingErrors turns the way a body ended into one line on standard error and an
 * exit status, and how a registered FailureRecord changes that line. A normal return gives status
 * 0 and prints nothing. A RuntimeError gives kRuntimeErrorStatus, and any other exception gives 1.
 * Once a record has been published, an error first writes the record to its file and then names
 * that file in the line.
 */
#include "platform/faults.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/failurerecord.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "tempdirectory.h"

namespace {

using platform_test::TempDirectory;

// The message is shown only for a RuntimeError or a std::exception. A thrown int has no message,
// so its line ends right after "Uncaught exception".
TEST(RunReportingErrors, TurnsWhatEndedTheProgramIntoOneLineAndAStatus) {
    const struct {
        std::function<void()> body;
        int status;
        const char* line;
    } cases[] = {
        {[] {}, 0, ""},
        {[] { throw platform::RuntimeError("Hex String must be of length 2, 4 or 8"); },
         platform::kRuntimeErrorStatus, "Runtime error: Hex String must be of length 2, 4 or 8\n"},
        {[] { throw std::runtime_error("no such layer"); }, 1,
         "Uncaught exception: no such layer\n"},
        {[] { throw 42; }, 1, "Uncaught exception\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const int status = platform::RunReportingErrors(c.body);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(status, c.status);
    }
}

// An error saves the record first and says where it is; without a record,
// or with nothing published yet, the line is the plain one.
TEST_F(TempDirectory, ARuntimeErrorSavesTheFailureRecordAndSaysWhere) {
    const auto file = directory / "last-game.replay";
    // A record that is registered but has not been published yet writes nothing on error, and the
    // plain line is printed.
    platform::FailureRecord record(file, "the game so far");
    platform::SetFailureRecord(&record);
    const auto fail = [] { throw platform::RuntimeError("the map is broken"); };
    testing::internal::CaptureStderr();
    platform::RunReportingErrors(fail);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error: the map is broken\n");
    EXPECT_FALSE(std::filesystem::exists(file));

    const std::string body = "header\n0 press D\n";
    // The saved file holds the published body followed by the tail passed with it, as the Read
    // check below shows.
    record.Publish(body, "3 end\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::RunReportingErrors(fail), platform::kRuntimeErrorStatus);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Runtime error: the map is broken; the game so far is in " + file.string() + "\n");
    EXPECT_EQ(Read(file), "header\n0 press D\n3 end\n");

    testing::internal::CaptureStderr();
    // Exceptions that are not RuntimeErrors also save the record and say where it went.
    platform::RunReportingErrors([] { throw 42; });
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Uncaught exception; the game so far is in " + file.string() + "\n");

    // Clearing the registration brings back the plain line, even though the record object still
    // exists.
    platform::SetFailureRecord(nullptr);
    testing::internal::CaptureStderr();
    platform::RunReportingErrors(fail);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error: the map is broken\n");
}

}  // namespace
