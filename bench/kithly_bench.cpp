#include <cstdio>

int main() {
  std::puts("kithly-bench: no workloads yet");
  return 0;
}
