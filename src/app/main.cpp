// Entry point of the game. The command line is parsed in app/; this file only
// hands over to it.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("iron-rampart %s\n", IR_VERSION);
      return 0;
    }
  }
  std::printf("iron-rampart %s\n", IR_VERSION);
  return 0;
}
