#pragma once
// Texts live in memory as UTF-8. Files of the program's own formats hold code
// page 932 (Shift-JIS with the vendor extensions); this is the conversion at
// the file boundary.

#include <cstddef>
#include <string>
#include <string_view>

namespace pulsor {

struct Cp932Text {
  std::string bytes;          // the code page 932 bytes
  bool lossless = true;       // false when some character could not be held
  std::string firstLost;      // the first such character, in UTF-8
  size_t firstLostOffset = 0; // its byte offset in the UTF-8 input
};

bool IsValidUtf8(std::string_view text);

// UTF-8 to code page 932. A character without a code is written as "?"; one
// that only has an approximate code (such as "¥", which becomes 0x5C) keeps
// that code. Either way `lossless` turns false and the first such character
// is named, so the caller can tell the user or choose another form.
Cp932Text EncodeCp932(std::string_view utf8);

// True when every character survives the trip to code page 932 and back.
bool FitsCp932(std::string_view utf8);

// Code page 932 to UTF-8. A byte sequence that is not code page 932 becomes
// U+FFFD, so nothing that follows it is lost.
std::string DecodeCp932(std::string_view bytes);

// Text from another tool: valid UTF-8 is taken as it is, anything else is
// read as code page 932.
std::string DecodeOutsideText(std::string_view bytes);

// UTF-8 and UTF-16 (for files that hold UTF-16 texts). Broken sequences
// become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace pulsor
