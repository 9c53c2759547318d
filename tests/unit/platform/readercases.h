#pragma once

#include <string>
#include <vector>

namespace platform_test {

// The readers of outside data whose implementation differs between the
// desktop and the browser build, checked against one table of cases so that
// both builds read the same files the same way. Each answers one line per
// case that went wrong, and counts the cases it ran.
std::vector<std::string> XmlFailures(int& cases);
std::vector<std::string> InflateFailures(int& cases);

}  // namespace platform_test
