#include <gtest/gtest.h>

#include "exchange/vcard_reader.h"

namespace kithly::exchange {
namespace {

TEST(VcardFileKind, AFileIsVcardWhenItsFirstLineIsALineOfACard) {
  for (const char* vcard :
       {"BEGIN:VCARD\r\nVERSION:3.0\r\n", "\xEF\xBB\xBF\r\n  \nbegin:vcard\n", "END:VCARD\n",
        "VERSION:3.0\nBEGIN:VCARD\n", "FN:Anne Smith\n", "item1.TEL;TYPE=cell:+44 7700 900123\n",
        "X-ABLabel:Grandma\n", "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J\n",
        "BEGIN:VCALENDAR\n"})
    EXPECT_TRUE(is_vcard_file(vcard)) << vcard;
  for (const char* csv :
       {"LNAME,FNAME,BDAY\nSmith,Anne,\n", "First Name,Last Name,E-mail Address\n",
        "Name,Given Name,Additional Name\n", "\"FN:Anne\",x\n", "NOTE;x\n", "Smith:Anne\n",
        "LNAME:x,FNAME\n", "", "\n\n"})
    EXPECT_FALSE(is_vcard_file(csv)) << csv;
}

}  // namespace
}  // namespace kithly::exchange
