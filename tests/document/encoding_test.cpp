#include "document/encoding.h"

#include <gtest/gtest.h>

namespace pulsor {
namespace {

TEST(Encoding, RoundTripsJapaneseAndHalfWidthKana) {
  const std::string texts[] = {
      "入力を時間値として認識できません。\r\n",
      "ｸﾞﾘｯﾄﾞ幅",        // half-width kana are single bytes
      "2 ～ 64",          // U+FF5E is 81 60 in code page 932
      "ＭＳ Ｐゴシック",
      "plain ascii",
      "",
  };
  for (const std::string& text : texts) {
    Cp932Text encoded = EncodeCp932(text);
    EXPECT_TRUE(encoded.lossless) << text;
    EXPECT_EQ(DecodeCp932(encoded.bytes), text);
  }
}

TEST(Encoding, KnownBytes) {
  EXPECT_EQ(EncodeCp932("ｸ").bytes, "\xB8");
  EXPECT_EQ(EncodeCp932("～").bytes, "\x81\x60");
  EXPECT_EQ(EncodeCp932("日本").bytes, "\x93\xFA\x96\x7B");
  EXPECT_EQ(DecodeCp932("\x83\x5C"), "ソ");  // the second byte is a backslash in ASCII
}

TEST(Encoding, NamesTheFirstCharacterItCannotHold) {
  struct Case {
    const char* text;
    const char* lost;
    size_t offset;
    const char* bytes;
  } cases[] = {
      {"a\xF0\x9F\x98\x80" "b", "\xF0\x9F\x98\x80", 1, "a?b"},  // emoji: no code at all
      {"x€y", "€", 1, "x?y"},
      // "¥" has an approximate code (0x5C) that reads back as "\".
      {"1¥", "¥", 1, "1\\"},
      {"ok\xFFz", "\xFF", 2, "ok?z"},  // broken UTF-8 input
  };
  for (const Case& c : cases) {
    Cp932Text encoded = EncodeCp932(c.text);
    EXPECT_FALSE(encoded.lossless) << c.text;
    EXPECT_EQ(encoded.firstLost, c.lost) << c.text;
    EXPECT_EQ(encoded.firstLostOffset, c.offset) << c.text;
    EXPECT_EQ(encoded.bytes, c.bytes) << c.text;
    EXPECT_FALSE(FitsCp932(c.text));
  }
  EXPECT_TRUE(FitsCp932("時間目盛"));
}

TEST(Encoding, InvalidCp932BecomesReplacementAndGoesOn) {
  EXPECT_EQ(DecodeCp932("a\x81\x20" "b"), "a\xEF\xBF\xBD b");
  EXPECT_EQ(DecodeCp932("end\x93"), "end\xEF\xBF\xBD");  // lead byte cut off by the end
}

TEST(Encoding, OutsideTextKeepsUtf8AndReadsTheRestAsCp932) {
  EXPECT_EQ(DecodeOutsideText("信号"), "信号");
  EXPECT_EQ(DecodeOutsideText("\x90\x4D\x8D\x86"), "信号");
  EXPECT_EQ(DecodeOutsideText("abc"), "abc");
}

TEST(Encoding, Utf8Validation) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("aé日\xF0\x9F\x98\x80"));
  for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE6\x97", "\x80",
                          "\xFF"}) {
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
  }
}

}  // namespace
}  // namespace pulsor
