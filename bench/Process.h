#pragma once

#include <string>

namespace Bench {

// What a child process used, its kernel time included.
struct Usage {
  int status = -1;  // The exit status; -1 if it did not exit.
  double seconds = 0;
  double peakBytes = 0;  // Its largest resident size.
};

// Runs a program that lies beside this one with those arguments, its standard input read from
// `input`, its standard output and error thrown away.
Usage runBeside(std::string const& program, std::string const& argument, std::string const& input);

}  // namespace Bench
