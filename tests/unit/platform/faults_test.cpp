#include "platform/faults.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/runtimeerror.h"

namespace {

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

}  // namespace
