#include <cstdio>

int main() {
  std::fputs("usage: kithly-tool check|rebuild|export|import [DIR] [FILE]\n", stderr);
  return 2;
}
