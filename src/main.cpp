// Starts the program.
#include <cstdio>

int main() {
  std::puts("Orvane: the game cannot start yet.");
  return 0;
}
