/*
 * Installs one handler for processor faults. It runs on a static alternate stack, prints a
 * one-line reason with write only, saves the current failure record and exits at once.
 * RunReportingErrors covers exceptions thrown out of a body and maps each to a line and an exit
 * status. Both paths print the same prefix and add the record's note only when the save succeeded.
 */
#include "platform/faults.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>

#include "platform/failurerecord.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

namespace platform {
namespace {

constexpr char kPrefix[] = "Runtime error: ";

// Lowest address of the main thread's stack; a fault close to it is an overflow.
std::uintptr_t stackLow = 0;
// A fault within 256 KiB either side of stackLow counts as overflow. With stackLow at 0x70000000,
// a fault at 0x6FFFF000 is 4 KiB below, so it is reported as a stack overflow.
constexpr std::uintptr_t kGuardReach = 256 * 1024;

// The handler needs its own stack, because an overflow leaves none on the faulting one.
alignas(16) char alternateStack[64 * 1024];

void WriteAll(const char* text) {
    std::size_t length = std::strlen(text);
    while (length > 0) {
        const ssize_t written = write(STDERR_FILENO, text, length);
        // Gives up on any error, EINTR included, since nothing can be reported from here.
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

const char* Describe(int signal, const siginfo_t* info) {
    switch (signal) {
        case SIGSEGV:
        case SIGBUS: {
            const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
            // stackLow stays 0 when FindStack failed, and then no fault is called an overflow.
            if (stackLow != 0 && address + kGuardReach >= stackLow &&
                address < stackLow + kGuardReach) {
                return "Stack overflow";
            }
            return "Memory access violation";
        }
        case SIGILL: return "Illegal instruction";
        case SIGFPE:
            return info->si_code == FPE_INTDIV ? "Integer divide by zero" : "Unknown exception";
        default: return "Unknown exception";
    }
}

// Runs on the alternate stack, so only async-signal-safe calls are made.
void OnFault(int signal, siginfo_t* info, void*) {
    WriteAll(kPrefix);
    WriteAll(Describe(signal, info));
    const FailureRecord* record = CurrentFailureRecord();
    if (record && record->Save()) {
        WriteAll(record->Note());
    }
    WriteAll("\n");
    // _exit skips atexit handlers and stdio flushing. The mask turns -1 into 255.
    _exit(kRuntimeErrorStatus & 0xFF);
}

void FindStack() {
    pthread_attr_t attributes;
    // pthread_getattr_np is a GNU extension. The bounds it gives are those of the calling thread.
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) {
        return;
    }
    void* address = nullptr;
    std::size_t size = 0;
    // The address reported is the stack's lowest.
    if (pthread_attr_getstack(&attributes, &address, &size) == 0) {
        stackLow = reinterpret_cast<std::uintptr_t>(address);
    }
    pthread_attr_destroy(&attributes);
}

}  // namespace

void InstallFaultHandlers() {
    FindStack();
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof(alternateStack);
    // sigaltstack applies only to the calling thread.
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // SIGTRAP and SIGSYS fall to "Unknown exception" in Describe.
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS}) {
        sigaction(signal, &action, nullptr);
    }
}

int RunReportingErrors(const std::function<void()>& body) {
    // What the program was doing is saved first, so that the line can say where.
    const auto note = [] {
        const FailureRecord* record = CurrentFailureRecord();
        // Empty when no record is set or the save failed.
        return record && record->Save() ? record->Note() : "";
    };
    try {
        body();
        return 0;
    } catch (const RuntimeError& error) {
        // Only a RuntimeError returns here; the other cases fall through to
        // kUncaughtExceptionStatus.
        std::fprintf(stderr, "%s%s%s\n", kPrefix, error.what(), note());
        return kRuntimeErrorStatus;
    } catch (const std::exception& error) {
        // The message passes through Printable before printing.
        std::fprintf(stderr, "Uncaught exception: %s%s\n", Printable(error.what()).c_str(), note());
    } catch (...) {
        std::fprintf(stderr, "Uncaught exception%s\n", note());
    }
    return kUncaughtExceptionStatus;
}

}  // namespace platform
