/*
 * Produces the small texts an Anki collection stores: HTML-escaped field text, JSON strings and
 * numbers, SHA-1 digests, a note checksum and a base-91 guid. A private SHA-1 over raw bytes feeds
 * Sha1Hex, FieldChecksum and StableGuid, which read all five words of its result, the first word,
 * or the first two words. Every function depends only on its argument and keeps no state between
 * calls.
 */
#include "anki/AnkiText.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "platform/text/JsonText.h"

namespace vocabrix::anki {
namespace {

std::uint32_t RotateLeft(std::uint32_t value, int bits) {
  return (value << bits) | (value >> (32 - bits));
}

std::array<std::uint32_t, 5> Sha1(std::string_view bytes) {
  std::array<std::uint32_t, 5> h = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::string message(bytes);
  const std::uint64_t bit_length = static_cast<std::uint64_t>(bytes.size()) * 8;
  // Padding is one 0x80 byte, then zeros until the length is 56 mod 64, then the bit count in 8
  // big-endian bytes. A 3-byte input becomes one 64-byte block; a 56-byte input needs two, because
  // the 0x80 byte carries it past 56.
  message += '\x80';
  while (message.size() % 64 != 56) message += '\0';
  for (int shift = 56; shift >= 0; shift -= 8) {
    message += static_cast<char>((bit_length >> shift) & 0xFF);
  }
  for (std::size_t block = 0; block < message.size(); block += 64) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
      // Each block's 16 words are read big-endian, whatever the host's byte order.
      const auto* p = reinterpret_cast<const unsigned char*>(message.data() + block + 4 * i);
      w[i] = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
             (std::uint32_t{p[2]} << 8) | p[3];
    }
    for (int i = 16; i < 80; ++i) w[i] = RotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      std::uint32_t f = 0;
      std::uint32_t k = 0;
      if (i < 20) {
        f = (b & c) | (~b & d);
        k = 0x5A827999;
      } else if (i < 40) {
        f = b ^ c ^ d;
        k = 0x6ED9EBA1;
      } else if (i < 60) {
        f = (b & c) | (b & d) | (c & d);
        k = 0x8F1BBCDC;
      } else {
        f = b ^ c ^ d;
        k = 0xCA62C1D6;
      }
      const std::uint32_t next = RotateLeft(a, 5) + f + e + k + w[i];
      e = d;
      d = c;
      c = RotateLeft(b, 30);
      b = a;
      a = next;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
  }
  return h;
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string JsonString(std::string_view text) {
  std::string out;
  AppendJsonString(out, text, JsonEscapes::kRequired);
  return out;
}

std::string JsonNumber(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  std::string number(text, error == std::errc() ? end : text);
  // A whole number prints without a point, so 10 gives "10" and then "10.0"; a form with an
  // exponent, such as "1e+20", is left as it is.
  if (number.find_first_of(".e") == std::string::npos) number += ".0";
  return number;
}

std::string Sha1Hex(std::string_view bytes) {
  std::string hex;
  for (std::uint32_t word : Sha1(bytes)) {
    char digits[9];
    // %08x keeps leading zeros, so each word gives eight digits and the whole text always has 40.
    std::snprintf(digits, sizeof digits, "%08x", word);
    hex += digits;
  }
  return hex;
}

std::int64_t FieldChecksum(std::string_view plain) {
  // The 32-bit word widens without a sign, so the checksum lies between 0 and 4294967295.
  return Sha1(plain)[0];
}

std::string StableGuid(std::string_view key) {
  // Anki's own guids are a random 64-bit number in this alphabet; here the number is the first
  // 64 bits of the key's SHA-1.
  static constexpr char kAlphabet[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&()*+,-./:;<=>?@[]^_`{|}~";
  const std::array<std::uint32_t, 5> h = Sha1(key);
  std::uint64_t value = (std::uint64_t{h[0]} << 32) | h[1];
  std::string guid;
  do {
    // Digits come out least significant first and are inserted at the front, so the guid reads
    // most significant first; a value of 0 still gives one character.
    guid.insert(guid.begin(), kAlphabet[value % 91]);
    value /= 91;
  } while (value != 0);
  return guid;
}

}  // namespace vocabrix::anki
