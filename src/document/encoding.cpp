#include "document/encoding.h"

#include <algorithm>

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace pulsor {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// One conversion descriptor per direction and thread; iconv handles keep
// shift state and must not be shared between threads.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can. Stops at an invalid or incomplete sequence;
  // gives the number of input bytes consumed.
  size_t Convert(std::string_view in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char buffer[4096];
    while (inLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<size_t>(outPtr - buffer));
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) break;
    }
    return in.size() - inLeft;
  }

 private:
  iconv_t cd_;
};

Converter& ToCp932() {
  thread_local Converter converter("CP932", "UTF-8");
  return converter;
}

Converter& FromCp932() {
  thread_local Converter converter("UTF-8", "CP932");
  return converter;
}

// Length of the UTF-8 character at the start of `text`; 1 for a byte that
// does not start a whole character.
size_t Utf8Length(std::string_view text) {
  unsigned char lead = static_cast<unsigned char>(text[0]);
  size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (length > text.size()) return 1;
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// Encodes one piece of text, writing "?" for characters without a code.
// Reports the first such character through `text`.
void EncodeInto(std::string_view utf8, size_t baseOffset, Cp932Text& text) {
  size_t pos = 0;
  while (pos < utf8.size()) {
    pos += ToCp932().Convert(utf8.substr(pos), text.bytes);
    if (pos >= utf8.size()) break;
    size_t length = Utf8Length(utf8.substr(pos));
    if (text.lossless) {
      text.lossless = false;
      text.firstLost = std::string(utf8.substr(pos, length));
      text.firstLostOffset = baseOffset + pos;
    }
    text.bytes.push_back('?');
    pos += length;
  }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;            // no overlong forms
      if (c == 0xED) high = 0x9F;           // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;           // nothing above U+10FFFF
    } else {
      return false;
    }
    if (i + length > n) return false;
    unsigned char second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high) return false;
    for (size_t k = 2; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

Cp932Text EncodeCp932(std::string_view utf8) {
  Cp932Text text;
  // Plain ASCII is the same in code page 932; charts are full of it (every
  // bus value), and it needs no conversion.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    text.bytes.assign(utf8);
    return text;
  }
  text.bytes.reserve(utf8.size());
  EncodeInto(utf8, 0, text);
  if (!text.lossless || DecodeCp932(text.bytes) == utf8) return text;

  // Some character has only an approximate code: iconv took it without a
  // word, so find it by the trip back, one character at a time.
  for (size_t pos = 0; pos < utf8.size();) {
    size_t length = Utf8Length(utf8.substr(pos));
    std::string_view one = utf8.substr(pos, length);
    Cp932Text single;
    EncodeInto(one, pos, single);
    if (DecodeCp932(single.bytes) != one) {
      text.lossless = false;
      text.firstLost = std::string(one);
      text.firstLostOffset = pos;
      break;
    }
    pos += length;
  }
  return text;
}

bool FitsCp932(std::string_view utf8) { return EncodeCp932(utf8).lossless; }

std::string DecodeCp932(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  size_t pos = 0;
  while (pos < bytes.size()) {
    pos += FromCp932().Convert(bytes.substr(pos), out);
    if (pos >= bytes.size()) break;
    out.append(kReplacement);
    ++pos;
  }
  return out;
}

std::string DecodeOutsideText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return DecodeCp932(bytes);
}

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    size_t length = Utf8Length(utf8.substr(pos));
    unsigned char lead = static_cast<unsigned char>(utf8[pos]);
    char32_t c = 0xFFFD;
    if (length == 1 && lead < 0x80) {
      c = lead;
    } else if (length > 1 && IsValidUtf8(utf8.substr(pos, length))) {
      c = length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
      for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[pos + k]) & 0x3F);
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    pos += length;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace pulsor
