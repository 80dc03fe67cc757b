// The texts of the command line: usage, help and its errors, written on the
// terminal in plain ASCII.
#pragma once
#include <string_view>

namespace kvz::texts {

inline constexpr std::string_view gameUsage = "Usage: kvizotek [OPTION]...\n";
inline constexpr std::string_view runnerUsage = "Usage: kvizotek-headless [OPTION]... [--] SCRIPT\n";

inline constexpr std::string_view gameAbout =
    "KVIZOTEK, a multiple-choice quiz about Serbian culture, history and\n"
    "language, in Serbian Cyrillic: 20 questions a game, 40 seconds each, two\n"
    "opanci as lives and a ranking list of the best twenty.\n";
inline constexpr std::string_view runnerAbout =
    "Runs the whole of KVIZOTEK on a headless display with virtual time, taking\n"
    "its input from the commands of the text file SCRIPT (a path relative to the\n"
    "current directory, as are the files its shot and sounds commands write).\n"
    "A SCRIPT whose name begins with '-' is given after '--'.\n";

inline constexpr std::string_view optionsHelp =
    "\n"
    "Options:\n"
    "  --data-dir=DIR  read the data files C14.FNT, PITANJA.DAT, OPANAK.IMG and\n"
    "                  MERAC.IMG from DIR (default: the current directory)\n"
    "  --list-dir=DIR  keep the ranking list lista.dat in DIR (default: the\n"
    "                  current directory)\n"
    "  --help          show this help and end\n"
    "  --version       show the version and end\n";

inline constexpr std::string_view gameStatusHelp =
    "\n"
    "Exit status: 0 when the game ended, 1 when it could not start (a data file\n"
    "missing or damaged, no display), 2 for a wrong command line, 4 when the\n"
    "ranking list could not be written.\n";
inline constexpr std::string_view runnerStatusHelp =
    "\n"
    "Exit status: the program's (0 when it ended, 1 when it could not start, 4\n"
    "when the ranking list could not be written), 2 for a wrong command line or\n"
    "a bad script, 3 when the program hangs.\n";

inline constexpr std::string_view seeHelp = "Try '--help' for more.\n";
// Each is followed by the argument in quotes.
inline constexpr std::string_view unknownOption = "unknown option";
inline constexpr std::string_view optionNeedsDirectory = "a directory must follow";
inline constexpr std::string_view optionTakesNoValue = "no value may follow";
inline constexpr std::string_view extraArgument = "one argument too many:";
inline constexpr std::string_view gameTakesNoArguments = "no argument is taken but options, not";
// On its own.
inline constexpr std::string_view runnerNeedsScript = "no SCRIPT given";
inline constexpr std::string_view scriptNamedLikeOption = "to run a script of that name, write: kvizotek-headless -- ";

}  // namespace kvz::texts
