// The command line of the game and of the scripted runner: the options that
// name the data and ranking list directories, --help and --version.
#pragma once
#include <string>
#include <vector>

namespace kvz::shell {

struct CommandLine {
  enum class Action { run, help, version, wrong };
  Action action = Action::run;
  std::string dataDirectory;     // empty: the current directory
  std::string rankingDirectory;  // empty: the current directory
  std::string script;            // the runner's SCRIPT
  std::string error;             // what is wrong, for Action::wrong
};

// Exit status of a wrong command line.
inline constexpr int wrongCommandLineStatus = 2;

// Options may come before or after the runner's SCRIPT; "--" ends them, so a
// SCRIPT named like an option is given after it.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, bool takesScript);

// The text --help writes, the one --version writes, and the lines for a
// wrong command line (to standard error).
std::string helpText(bool takesScript);
std::string versionText(bool takesScript);
std::string wrongCommandLineText(const CommandLine& line, bool takesScript);

// Parses argv and, for --help, --version or a wrong command line, writes
// what they call for and gives the exit status; runs nothing.
struct Started {
  CommandLine line;
  int exitStatus = -1;  // -1: go on and run the program
};
Started startFromCommandLine(int argc, char** argv, bool takesScript);

}  // namespace kvz::shell
