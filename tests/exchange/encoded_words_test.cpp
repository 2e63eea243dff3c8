#include "exchange/encoded_words.h"

#include <gtest/gtest.h>

namespace kithly::exchange {
namespace {

TEST(EncodedWords, HeaderTextAsAPersonReadsIt) {
  struct Case {
    const char* raw;
    const char* text;
    bool undecodable = false;
  };
  const Case cases[] = {
      {"Anne Smith", "Anne Smith"},
      {"=?UTF-8?Q?J=C3=B6rg_M=C3=BCller?=", "Jörg Müller"},
      {"=?utf-8?q?Fran=c3=a7oise?=", "Françoise"},
      {"=?iso-8859-1?Q?J=F6rg?= Smith", "Jörg Smith"},
      {"=?ISO-8859-1*de?Q?J=F6rg?=", "Jörg"},
      {"=?windows-1252?Q?=93Quoted=94?=", "\u201CQuoted\u201D"},
      {"=?UTF-8?B?xYF1a2FzeiDFu8OzxYJraWV3c2tp?=", "Łukasz Żółkiewski"},
      {"=?UTF-8?B?RG1pdHJpIFBldHJvdg==?=", "Dmitri Petrov"},
      // The blanks between two encoded words go; those beside other words stay.
      {"=?UTF-8?Q?Roche?= \t =?UTF-8?Q?foucauld?=", "Rochefoucauld"},
      {"=?UTF-8?Q?a?= b =?UTF-8?Q?c?=", "a b c"},
      // A character split across two words, as some mailers send it.
      {"=?UTF-8?B?w6k=?= =?UTF-8?B?w6kgw6k=?=", "éé é"},
      {"=?UTF-8?Q?=C3?==?UTF-8?Q?=A9?=", "é"},
      // Unencoded bytes: UTF-8, else the Windows-1252 of older mailers.
      {"Jörg", "Jörg"},
      {"J\xF6rg \x80", "Jörg €"},
      // Not encoded words: left as they stand.
      {"=?UTF-8?X?abc?=", "=?UTF-8?X?abc?="},
      {"=?UTF-8?Q?a b?=", "=?UTF-8?Q?a b?="},
      {"=?UTF-8?Q?=ZZ?=", "=?UTF-8?Q?=ZZ?="},
      {"=?UTF-8?B?@@@@?=", "=?UTF-8?B?@@@@?="},
      {"=?UTF-8?Q?open", "=?UTF-8?Q?open"},
      {"1 + 1 =? 2", "1 + 1 =? 2"},
      // Words that cannot be read are kept as they came, and said to be.
      {"=?KOI8-R?B?7snLz8zByg==?= Petrov", "=?KOI8-R?B?7snLz8zByg==?= Petrov", true},
      {"=?UTF-8?Q?=FF?=", "=?UTF-8?Q?=FF?=", true},
  };
  for (const Case& c : cases) {
    const HeaderText decoded = decoded_header_text(c.raw);
    EXPECT_EQ(decoded.text, c.text) << c.raw;
    EXPECT_EQ(decoded.undecodable, c.undecodable) << c.raw;
  }
}

}  // namespace
}  // namespace kithly::exchange
