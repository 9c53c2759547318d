// Raises the processor fault named on its command line after installing the
// program's fault handlers, so that a test can read what the program reports.
// With a file name after the fault, a failure record of a few lines is kept
// for that file, as a game keeps its replay so far.

#include <cstdio>
#include <cstring>

#include "platform/failurerecord.h"
#include "platform/faults.h"

namespace {

volatile int zero = 0;
volatile int seven = 7;
volatile int* volatile nowhere = nullptr;

// Recurses until the stack runs out; the depth check only hides the
// recursion from the compiler.
int Recurse(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth < 0) {
        return 0;
    }
    return Recurse(depth + 1) + frame[0];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: fault_probe segv|ill|fpe|stack [record file]\n", stderr);
        return 2;
    }
    platform::InstallFaultHandlers();
    static const char kBody[] = "the probe so far\n";
    static const char kClosing[] = "7 end\n";
    platform::FailureRecord record(argc == 3 ? argv[2] : "", "the probe's record");
    if (argc == 3) {
        record.Publish(kBody, kClosing);
        platform::SetFailureRecord(&record);
    }
    const char* fault = argv[1];
    if (std::strcmp(fault, "segv") == 0) {
        *nowhere = 1;
    } else if (std::strcmp(fault, "ill") == 0) {
        __builtin_trap();
    } else if (std::strcmp(fault, "fpe") == 0) {
        std::printf("%d\n", seven / zero);
    } else if (std::strcmp(fault, "stack") == 0) {
        std::printf("%d\n", Recurse(0));
    }
    return 0;
}
