#include "output_written.h"

#include <iostream>

#include "exit_codes.h"
#include "say.h"

namespace kithly::tool {

int written(int exit_code) {
  std::cout.flush();
  if (exit_code == kDone && !std::cout) {
    say("cannot write the output");
    return kCannotOpen;
  }
  return exit_code;
}

}  // namespace kithly::tool
