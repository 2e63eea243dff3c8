/*
 * Defines the single shared instance of each global record buffer.
 */
#include "data/buffers.h"

namespace kithly::data {

NamesBuffer NAM;
CategoryRecord CAT;
SetupRecord SET;

}  // namespace kithly::data
