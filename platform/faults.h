#pragma once

namespace platform {

// Turns processor faults (memory access violation, illegal instruction,
// integer division by zero, stack overflow, any other) into runtime errors:
// one line "Runtime error: <what>" on standard output and exit status -1.
// Stack overflows are caught on an alternate signal stack.
void InstallFaultHandlers();

// The runtime error line for an error the program raised itself.
void ReportRuntimeError(const char* text);

// Exit status of a runtime error.
constexpr int kRuntimeErrorStatus = -1;

}  // namespace platform
