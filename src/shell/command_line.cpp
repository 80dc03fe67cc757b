#include "shell/command_line.h"

#include <filesystem>
#include <iostream>
#include <string_view>

#include "formats/joined.h"
#include "texts/command_line_texts.h"
#include "texts/program_names.h"

namespace kvz::shell {
namespace {

constexpr std::string_view dataOption = "--data-dir", listOption = "--list-dir";

std::string_view programName(bool takesScript) { return takesScript ? texts::runnerName : texts::gameName; }

CommandLine wrong(std::string_view argument, std::string_view what) {
  CommandLine line;
  line.action = CommandLine::Action::wrong;
  line.error = argument.empty() ? std::string(what) : joined({what, " '", argument, "'"});
  return line;
}

// What the arguments have said so far.
struct Parsing {
  CommandLine line;
  std::vector<std::string_view> operands;
  bool help = false, version = false;
};

// The option at arguments[i] (its value may take the next argument, i then
// moves on); false, with p.line telling what is wrong, for a bad option.
bool takeOption(const std::vector<std::string>& arguments, size_t& i, Parsing& p, bool takesScript) {
  const std::string_view argument = arguments[i];
  const size_t equals = argument.find('=');
  const bool hasValue = equals != std::string_view::npos;
  const std::string_view name = argument.substr(0, equals);
  if (name == dataOption || name == listOption) {
    std::string_view value;
    if (hasValue) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    }
    if (value.empty()) {
      p.line = wrong(name, texts::optionNeedsDirectory);
      return false;
    }
    (name == dataOption ? p.line.dataDirectory : p.line.rankingDirectory) = value;
    return true;
  }
  if (name == "--help" || name == "--version") {
    if (hasValue) {
      p.line = wrong(name, texts::optionTakesNoValue);
      return false;
    }
    (name == "--help" ? p.help : p.version) = true;
    return true;
  }
  p.line = wrong(argument, texts::unknownOption);
  if (takesScript) p.line.script = argument;  // for the hint on a script of that name
  return false;
}

// The operands once every option is known.
CommandLine withOperands(Parsing& p, bool takesScript) {
  if (p.help || p.version) {
    p.line.action = p.help ? CommandLine::Action::help : CommandLine::Action::version;
    return p.line;
  }
  if (!takesScript) {
    if (!p.operands.empty()) return wrong(p.operands.front(), texts::gameTakesNoArguments);
    return p.line;
  }
  if (p.operands.empty()) return wrong("", texts::runnerNeedsScript);
  if (p.operands.size() > 1) return wrong(p.operands[1], texts::extraArgument);
  p.line.script = p.operands.front();
  return p.line;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments, bool takesScript) {
  Parsing p;
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // "-" alone is an operand by custom; anything else with a leading dash
    // is an option until "--".
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      p.operands.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (!takeOption(arguments, i, p, takesScript)) {
      return p.line;
    }
  }
  return withOperands(p, takesScript);
}

std::string helpText(bool takesScript) {
  if (takesScript) return joined({texts::runnerUsage, texts::runnerAbout, texts::optionsHelp, texts::runnerStatusHelp});
  return joined({texts::gameUsage, texts::gameAbout, texts::optionsHelp, texts::gameStatusHelp});
}

std::string versionText(bool takesScript) { return joined({programName(takesScript), " ", KVZ_VERSION, "\n"}); }

std::string wrongCommandLineText(const CommandLine& line, bool takesScript) {
  std::string text = texts::programLine(programName(takesScript), line.error);
  // A script whose name looks like an option: say how to run it.
  std::error_code ec;
  if (!line.script.empty() && std::filesystem::exists(line.script, ec))
    text += texts::programLine(programName(takesScript), joined({texts::scriptNamedLikeOption, line.script}));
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
