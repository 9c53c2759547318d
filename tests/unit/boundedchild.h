#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace bounded {

// What one piece of work cost in a child of its own.
struct Cost {
    // Whether it ended by itself before its time ran out.
    bool finished = false;
    // How much its peak memory grew over what it held when forked; not
    // measured under AddressSanitizer, which holds what is freed for a while.
    bool memoryMeasured = false;
    long peakMiB = 0;
    long milliseconds = 0;
    // What the work answered (an error line, or what it drew).
    std::string answer;
};

// A figure of /proc/self/status in KiB ("VmHWM", "VmSize").
inline long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":")) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return 0;
}

// Runs `work` in a forked child, which is killed after `seconds`; the high
// water mark of a child starts at what it holds when it is forked, so its
// growth is the work's own. Address space beyond `capMiB` more fails the
// allocation (and so the work) instead of the machine; not under
// AddressSanitizer, whose shadow memory needs far more.
inline Cost RunBounded(const std::function<std::string()>& work, unsigned seconds = 20,
                       long capMiB = 4096) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    // What is buffered would otherwise be written by both.
    std::fflush(nullptr);
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(seconds);
#ifndef __SANITIZE_ADDRESS__
        const rlim_t cap = static_cast<rlim_t>(StatusKiB("VmSize") + capMiB * 1024) * 1024;
        const rlimit limit{cap, cap};
        ::setrlimit(RLIMIT_AS, &limit);
#else
        (void)capMiB;
#endif
        const long before = StatusKiB("VmHWM");
        const std::string answer = work();
        const std::string report =
            std::to_string((StatusKiB("VmHWM") - before) / 1024) + "\n" + answer;
        (void)!::write(channel[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    Cost cost;
    cost.milliseconds = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now() - started)
                                              .count());
    const auto line = report.find('\n');
    cost.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && line != std::string::npos;
    if (cost.finished) {
#ifndef __SANITIZE_ADDRESS__
        cost.memoryMeasured = true;
#endif
        cost.peakMiB = std::stol(report.substr(0, line));
        cost.answer = report.substr(line + 1);
    }
    return cost;
}

}  // namespace bounded
