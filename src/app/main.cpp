#include <cstdio>

int main() {
  std::puts("KITHLY 1.0s: the data files and their tools are in place; the screens follow.");
  return 0;
}
