#pragma once
// Error types of the viewer. Floating point never traps here, so code that relies on an
// arithmetic error (overflow, division by zero, invalid operation) checks for it and throws
// ArithmeticError, caught where the redraw or the export catches it.
#include <stdexcept>
#include <string>

class ArithmeticError : public std::runtime_error {
 public:
  explicit ArithmeticError(const std::string &what) : std::runtime_error(what) {}
};

// A failed file, clipboard or printer operation that the general error report shows.
class PlatformError : public std::runtime_error {
 public:
  explicit PlatformError(const std::string &what) : std::runtime_error(what) {}
};
