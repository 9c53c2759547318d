// The readers whose browser build differs from the desktop's (XML through
// DOMParser, inflating through fflate), run in the browser on the same
// table of cases as the desktop's unit test. Prints each failure, then
// "N passed, M failed".

#include <cstdio>
#include <string>
#include <vector>

#include "readercases.h"

int main() {
    int passed = 0;
    int failed = 0;
    const auto tally = [&](std::vector<std::string> (*check)(int&)) {
        int cases = 0;
        const auto failures = check(cases);
        for (const auto& failure : failures) {
            std::printf("FAIL %s\n", failure.c_str());
        }
        failed += static_cast<int>(failures.size());
        passed += cases - static_cast<int>(failures.size());
    };
    tally(platform_test::XmlFailures);
    tally(platform_test::InflateFailures);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
