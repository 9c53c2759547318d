#pragma once

#include <stdexcept>

namespace platform {

// An error that ends the program as a runtime error: one line on standard
// output and exit status -1. Loaders raise it for data they cannot accept.
class RuntimeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
