// The floor the scripted runner is held against: a C++ program that starts
// and ends (--exit), or starts and waits to be ended (--wait), so that its
// processor time and peak memory are what any process of the kind costs.
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  // Touches the C++ streams as the runner does, so their start-up counts too.
  std::string line = argc > 0 ? argv[0] : "";
  std::cerr << std::flush;
  if (argc > 1 && std::strcmp(argv[1], "--wait") == 0) pause();
  return line.empty() ? 1 : 0;
}
