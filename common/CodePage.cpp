#include "CodePage.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Utf8.h"

namespace {

// The characters of bytes 0x80..0xFF; 0 where the code page defines none.
constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    // C0..FF: А..я in order, filled in below.
};

constexpr char16_t kCp866High[128] = {
    // 80..AF: А..п, filled in below.
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    // E0..EF: р..я, filled in below.
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // F8
};

// Every character of either page is below U+2600.
constexpr char32_t kEncodable = 0x2600;

struct TPage {
  std::array<char32_t, 256> chars{};  // 0 for an undefined byte (other than 0x00)
  std::array<unsigned char, kEncodable> bytes{};  // 0 for a character the page lacks
};

TPage makePage(CodePage page) {
  TPage p;
  for (int b = 0; b < 256; ++b) {
    char32_t cp = b;
    if (b >= 0x80) {
      if (page == CodePage::Windows1251)
        cp = b >= 0xC0 ? 0x0410 + (b - 0xC0) : kCp1251High[b - 0x80];
      else
        cp = b < 0xB0 ? 0x0410 + (b - 0x80) : b >= 0xE0 && b < 0xF0 ? 0x0440 + (b - 0xE0) : kCp866High[b - 0x80];
    }
    p.chars[b] = cp;
    if (b >= 0x80 && cp != 0) p.bytes[cp] = static_cast<unsigned char>(b);
  }
  return p;
}

const TPage& pageOf(CodePage page) {
  static const TPage cp1251 = makePage(CodePage::Windows1251);
  static const TPage cp866 = makePage(CodePage::Cp866);
  return page == CodePage::Cp866 ? cp866 : cp1251;
}

// The text in the page, '?' for each character it lacks; the count of those.
std::size_t encode(CodePage page, std::string_view in, std::string& out) {
  const TPage& p = pageOf(page);
  std::size_t misses = 0;
  out.assign(in.size(), '\0');
  char* o = out.data();
  for (std::size_t i = 0; i < in.size();) {
    const auto lead = static_cast<unsigned char>(in[i]);
    if (lead < 0x80) {
      *o++ = static_cast<char>(lead);
      ++i;
      continue;
    }
    // A well-formed character keeps its byte; bytes that start none are one '?' up to the
    // next lead byte.
    unsigned char byte = 0;
    if (const std::size_t n = utf8WellFormedSize(in, i)) {
      const char32_t cp = utf8CodePointAt(in, i, n);
      if (cp < kEncodable) byte = p.bytes[cp];
      i += n;
    } else {
      i += utf8CharSize(in, i);
    }
    if (byte == 0) ++misses;
    *o++ = byte ? static_cast<char>(byte) : '?';
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return misses;
}

}  // namespace

std::string codePageToUtf8(CodePage page, std::string_view bytes, char32_t undefined) {
  // Each byte's UTF-8 once, then a copy a byte: reading a long file is mostly this loop.
  struct TSeq {
    char bytes[3];
    unsigned char size;  // 0 for an undefined byte
  };
  using TSeqs = std::array<TSeq, 256>;
  static const auto seqsOf = [](CodePage pg) {
    TSeqs t{};
    const TPage& p = pageOf(pg);
    for (int b = 0; b < 256; ++b) {
      if (b != 0 && p.chars[b] == 0) continue;
      std::string s;
      utf8Append(s, p.chars[b]);
      std::memcpy(t[b].bytes, s.data(), s.size());
      t[b].size = static_cast<unsigned char>(s.size());
    }
    return t;
  };
  static const TSeqs cp1251 = seqsOf(CodePage::Windows1251);
  static const TSeqs cp866 = seqsOf(CodePage::Cp866);
  const TSeqs& seqs = page == CodePage::Cp866 ? cp866 : cp1251;
  std::string none;
  utf8Append(none, undefined);
  std::string out(bytes.size() * std::max<std::size_t>(3, none.size()), '\0');
  char* o = out.data();
  for (const char c : bytes) {
    const TSeq& seq = seqs[static_cast<unsigned char>(c)];
    if (seq.size) {
      std::memcpy(o, seq.bytes, 3);
      o += seq.size;
    } else {
      std::memcpy(o, none.data(), none.size());
      o += none.size();
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

std::string utf8ToCodePage(CodePage page, std::string_view utf8) {
  std::string out;
  encode(page, utf8, out);
  return out;
}

std::string utf8AsKeptIn(CodePage page, std::string_view utf8) {
  return codePageToUtf8(page, utf8ToCodePage(page, utf8));
}

bool utf8ToCodePageExact(CodePage page, std::string_view utf8, std::string& out) {
  std::string bytes;
  if (encode(page, utf8, bytes) != 0) return false;
  out = std::move(bytes);
  return true;
}
