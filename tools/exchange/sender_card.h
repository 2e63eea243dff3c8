#pragma once

#include <string>

#include "exchange/mail_sender.h"

// The sender of a mail as a card, so that the sender comes into the book by the one path of
// every card, with its rules for names, fields and what the record cannot hold.
namespace kithly::exchange {

// A vCard 4.0 of the sender's name and e-mail address. The name is the card's FN, whose
// last word the import takes as the last name; a name written "Smith, Anne" is also given
// as N, the last name first. A sender without a name is named after the address's part
// before the "@", so that the person has a name in the lists.
std::string sender_card(const MailSender& sender);

}  // namespace kithly::exchange
