#include "shell/command_line.h"

#include <filesystem>
#include <iostream>
#include <string_view>

#include "formats/joined.h"
#include "texts/command_line_texts.h"

namespace kvz::shell {
namespace {

constexpr std::string_view gameName = "kvizotek", runnerName = "kvizotek-headless";
constexpr std::string_view dataOption = "--data-dir", listOption = "--list-dir";

std::string_view programName(bool takesScript) { return takesScript ? runnerName : gameName; }

CommandLine wrong(std::string_view argument, std::string_view what) {
  CommandLine line;
  line.action = CommandLine::Action::wrong;
  line.error = argument.empty() ? std::string(what) : joined({what, " '", argument, "'"});
  return line;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments, bool takesScript) {
  CommandLine line;
  std::vector<std::string_view> operands;
  bool optionsEnded = false;
  bool help = false, version = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // "-" alone is an operand by custom; anything else with a leading dash
    // is an option until "--".
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    if (name == dataOption || name == listOption) {
      std::string_view value;
      if (equals != std::string_view::npos) {
        value = argument.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      }
      if (value.empty()) return wrong(name, texts::optionNeedsDirectory);
      (name == dataOption ? line.dataDirectory : line.rankingDirectory) = value;
    } else if (name == "--help" || name == "--version") {
      if (equals != std::string_view::npos) return wrong(name, texts::optionTakesNoValue);
      (name == "--help" ? help : version) = true;
    } else {
      CommandLine bad = wrong(argument, texts::unknownOption);
      if (takesScript) bad.script = argument;  // for the hint on a script of that name
      return bad;
    }
  }
  if (help || version) {
    line.action = help ? CommandLine::Action::help : CommandLine::Action::version;
    return line;
  }
  if (!takesScript) {
    if (!operands.empty()) return wrong(operands.front(), texts::gameTakesNoArguments);
    return line;
  }
  if (operands.empty()) return wrong("", texts::runnerNeedsScript);
  if (operands.size() > 1) return wrong(operands[1], texts::extraArgument);
  line.script = operands.front();
  return line;
}

std::string helpText(bool takesScript) {
  if (takesScript) return joined({texts::runnerUsage, texts::runnerAbout, texts::optionsHelp, texts::runnerStatusHelp});
  return joined({texts::gameUsage, texts::gameAbout, texts::optionsHelp, texts::gameStatusHelp});
}

std::string versionText(bool takesScript) { return joined({programName(takesScript), " ", KVZ_VERSION, "\n"}); }

std::string wrongCommandLineText(const CommandLine& line, bool takesScript) {
  std::string text = joined({programName(takesScript), ": ", line.error, "\n"});
  // A script whose name looks like an option: say how to run it.
  std::error_code ec;
  if (!line.script.empty() && std::filesystem::exists(line.script, ec))
    text += joined({programName(takesScript), ": ", texts::scriptNamedLikeOption, line.script, "\n"});
  return joined({text, takesScript ? texts::runnerUsage : texts::gameUsage, texts::seeHelp});
}

Started startFromCommandLine(int argc, char** argv, bool takesScript) {
  Started started;
  started.line = parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), takesScript);
  switch (started.line.action) {
    case CommandLine::Action::run: break;
    case CommandLine::Action::help:
      std::cout << helpText(takesScript) << std::flush;
      started.exitStatus = 0;
      break;
    case CommandLine::Action::version:
      std::cout << versionText(takesScript) << std::flush;
      started.exitStatus = 0;
      break;
    case CommandLine::Action::wrong:
      std::cerr << wrongCommandLineText(started.line, takesScript);
      started.exitStatus = wrongCommandLineStatus;
      break;
  }
  return started;
}

}  // namespace kvz::shell
