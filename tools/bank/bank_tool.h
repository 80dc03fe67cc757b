// The command line of kvizotek-bank, callable from tests.
#pragma once
#include <ostream>
#include <span>
#include <string>

namespace kvz::bank {

// Runs one subcommand (args without the program name); returns the exit
// status: 0 done, 1 problems found in the inputs, 2 wrong usage.
int runBankTool(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace kvz::bank
