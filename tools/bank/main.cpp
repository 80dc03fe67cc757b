#include <iostream>
#include <string>
#include <vector>

#include "bank_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return kvz::bank::runBankTool(args, std::cout, std::cerr);
}
