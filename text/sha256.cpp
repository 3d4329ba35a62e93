// SPDX-License-Identifier: MIT

#include "text/sha256.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quillpost {

namespace {

using TState = std::array<std::uint32_t, 8>;
using TBlock = std::array<std::uint8_t, 64>;

constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

std::uint32_t BigEndianWord(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// One round, with the eight working variables passed in their turn's roles
// instead of moved along: d and h are the two that change. A journal of a
// large deletion is megabytes, so the rounds are written out eight at a
// time, and no variable is copied between them.
inline void Round(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t& d,
                  std::uint32_t e, std::uint32_t f, std::uint32_t g, std::uint32_t& h,
                  std::uint32_t constantPlusWord) {
  const std::uint32_t bigS1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
  const std::uint32_t choice = g ^ (e & (f ^ g));
  const std::uint32_t t1 = h + bigS1 + choice + constantPlusWord;
  const std::uint32_t bigS0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
  const std::uint32_t majority = (a & b) | (c & (a | b));
  d += t1;
  h = t1 + bigS0 + majority;
}

void CompressBlock(TState& state, const std::uint8_t* block) {
  std::array<std::uint32_t, 64> w{};
  for (std::size_t t = 0; t < 16; ++t) w[t] = BigEndianWord(block + 4 * t);
  for (std::size_t t = 16; t < 64; ++t) {
    const std::uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const std::uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  const auto kw = [&w](std::size_t t) { return kRoundConstants[t] + w[t]; };
  for (std::size_t t = 0; t < 64; t += 8) {
    Round(a, b, c, d, e, f, g, h, kw(t));
    Round(h, a, b, c, d, e, f, g, kw(t + 1));
    Round(g, h, a, b, c, d, e, f, kw(t + 2));
    Round(f, g, h, a, b, c, d, e, kw(t + 3));
    Round(e, f, g, h, a, b, c, d, kw(t + 4));
    Round(d, e, f, g, h, a, b, c, kw(t + 5));
    Round(c, d, e, f, g, h, a, b, kw(t + 6));
    Round(b, c, d, e, f, g, h, a, kw(t + 7));
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

std::string HexDigits(const TState& h) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(64);
  for (std::uint32_t word : h) {
    for (int shift = 28; shift >= 0; shift -= 4) hex.push_back(kHex[(word >> shift) & 0xF]);
  }
  return hex;
}

}  // namespace

void Sha256Add(TSha256& digest, std::string_view part) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(part.data());
  std::size_t pos = 0;
  digest.Length += part.size();
  if (digest.Filled > 0) {
    const std::size_t take = std::min(part.size(), 64 - digest.Filled);
    std::memcpy(digest.Block.data() + digest.Filled, bytes, take);
    digest.Filled += take;
    pos = take;
    if (digest.Filled < 64) return;
    CompressBlock(digest.State, digest.Block.data());
    digest.Filled = 0;
  }
  for (; part.size() - pos >= 64; pos += 64) CompressBlock(digest.State, bytes + pos);
  digest.Filled = part.size() - pos;
  if (digest.Filled > 0) std::memcpy(digest.Block.data(), bytes + pos, digest.Filled);
}

std::string Sha256Finish(TSha256& digest) {
  TBlock& block = digest.Block;
  const std::size_t rest = digest.Filled;
  std::fill(block.begin() + static_cast<std::ptrdiff_t>(rest), block.end(), std::uint8_t{0});
  block[rest] = 0x80;
  if (rest >= 56) {
    CompressBlock(digest.State, block.data());
    block.fill(0);
  }
  const std::uint64_t bitLength = digest.Length * 8;
  for (std::size_t i = 0; i < 8; ++i)
    block[63 - i] = static_cast<std::uint8_t>(bitLength >> (8 * i));
  CompressBlock(digest.State, block.data());
  return HexDigits(digest.State);
}

std::string Sha256Hex(const TByteArray& message) {
  TSha256 digest;
  Sha256Add(digest,
            std::string_view(reinterpret_cast<const char*>(message.data()), message.size()));
  return Sha256Finish(digest);
}

}  // namespace quillpost
