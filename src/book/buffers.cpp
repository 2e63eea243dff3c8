/*
 * Gives the shared record buffers their storage, blank or 0 at start.
 */
#include "book/buffers.h"

namespace kithly::book {

NamesBuffer NAM;
CategoryRecord CAT;
SetupRecord SET;

}  // namespace kithly::book
