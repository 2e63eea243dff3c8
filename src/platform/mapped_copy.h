#pragma once

#include <cstddef>

// Copying out of a read-only file map without risking the program: a file cut short under
// the map (by another program, in spite of the lock) turns the touch of a page past its
// new end into SIGBUS. The copy catches that and answers false, so that the caller can
// read the file the ordinary way and see it end.
namespace kithly::platform::mapped_copy {

// Installs the SIGBUS handler (once per process); a handler found in place is called for
// faults outside a copy.
void install();

// Copies `size` bytes from mapped memory; false when the file ended under them.
bool copy(void* to, const void* from, std::size_t size);

// Called by another SIGBUS handler first: inside a copy this does not return.
void recover(int signal_number);

}  // namespace kithly::platform::mapped_copy
