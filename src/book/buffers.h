#pragma once

#include "book/records.h"

// The program's record buffers: one current record per file, shared by every procedure
// for the whole run.
namespace kithly::book {

extern NamesBuffer NAM;
extern CategoryRecord CAT;
extern SetupRecord SET;

}  // namespace kithly::book
