#pragma once

#include <functional>

namespace platform {

// Turns processor faults (memory access violation, illegal instruction,
// integer division by zero, stack overflow, any other) into runtime errors:
// one line "Runtime error: <what>" on standard error and exit status -1.
// Stack overflows are caught on an alternate signal stack. The failure record
// (failurerecord.h), when one is set, is saved first and the line says where.
void InstallFaultHandlers();

// Exit status of a runtime error.
constexpr int kRuntimeErrorStatus = -1;
// Exit status after an exception that nothing else caught.
constexpr int kUncaughtExceptionStatus = 1;

// Runs `body` and answers the exit status it earns: 0 when it returns; for a
// RuntimeError one line "Runtime error: <what>" on standard error and
// kRuntimeErrorStatus; for any other exception one line "Uncaught exception:
// <what>" and kUncaughtExceptionStatus, never 0, so that a failure cannot
// look like success. In each case the failure record, when one is set, is
// saved first and the line ends with where it is.
int RunReportingErrors(const std::function<void()>& body);

}  // namespace platform
