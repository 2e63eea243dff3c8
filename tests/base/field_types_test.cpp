/*
 * Checks that a fixed-width text is filled up with blanks or loses its tail, and that integers are
 * stored low byte first.
 */
#include "base/field_types.h"

#include <gtest/gtest.h>

namespace kithly::base {
namespace {

TEST(FieldTypes, TextIsCutAndPaddedWithBlanks) {
  Text<5> t("ab");
  EXPECT_EQ(t.view(), "ab   ");
  EXPECT_EQ(t.clip(), "ab");
  t = "abcdefg";
  EXPECT_EQ(t.view(), "abcde");
  EXPECT_TRUE(Text<3>().blank());
}

TEST(FieldTypes, IntegersAreLittleEndianBytes) {
  // -2147483647 is 0x80000001, so the bytes are 01 00 00 80.
  Long l(-2147483647);
  EXPECT_EQ(l.bytes[0], 0x01);
  EXPECT_EQ(l.bytes[3], 0x80);
  EXPECT_EQ(static_cast<std::int32_t>(l), -2147483647);
  Short s(0x1234);
  EXPECT_EQ(s.bytes[0], 0x34);
  EXPECT_EQ(s.get(), 0x1234);
}

}  // namespace
}  // namespace kithly::base
