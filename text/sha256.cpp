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

void CompressBlock(TState& h, const TBlock& block) {
  std::array<std::uint32_t, 64> w{};
  for (std::size_t t = 0; t < 16; ++t) {
    w[t] = (std::uint32_t{block[4 * t]} << 24) | (std::uint32_t{block[4 * t + 1]} << 16) |
           (std::uint32_t{block[4 * t + 2]} << 8) | std::uint32_t{block[4 * t + 3]};
  }
  for (std::size_t t = 16; t < 64; ++t) {
    const std::uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const std::uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
  std::uint32_t e = h[4], f = h[5], g = h[6], k = h[7];
  for (std::size_t t = 0; t < 64; ++t) {
    const std::uint32_t bigS1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
    const std::uint32_t choice = (e & f) ^ (~e & g);
    const std::uint32_t t1 = k + bigS1 + choice + kRoundConstants[t] + w[t];
    const std::uint32_t bigS0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
    const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const std::uint32_t t2 = bigS0 + majority;
    k = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
  h[5] += f;
  h[6] += g;
  h[7] += k;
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
    CompressBlock(digest.State, digest.Block);
    digest.Filled = 0;
  }
  for (; part.size() - pos >= 64; pos += 64) {
    std::memcpy(digest.Block.data(), bytes + pos, 64);
    CompressBlock(digest.State, digest.Block);
  }
  digest.Filled = part.size() - pos;
  if (digest.Filled > 0) std::memcpy(digest.Block.data(), bytes + pos, digest.Filled);
}

std::string Sha256Finish(TSha256& digest) {
  TBlock& block = digest.Block;
  const std::size_t rest = digest.Filled;
  std::fill(block.begin() + static_cast<std::ptrdiff_t>(rest), block.end(), std::uint8_t{0});
  block[rest] = 0x80;
  if (rest >= 56) {
    CompressBlock(digest.State, block);
    block.fill(0);
  }
  const std::uint64_t bitLength = digest.Length * 8;
  for (std::size_t i = 0; i < 8; ++i)
    block[63 - i] = static_cast<std::uint8_t>(bitLength >> (8 * i));
  CompressBlock(digest.State, block);
  return HexDigits(digest.State);
}

std::string Sha256Hex(const TByteArray& message) {
  TSha256 digest;
  Sha256Add(digest,
            std::string_view(reinterpret_cast<const char*>(message.data()), message.size()));
  return Sha256Finish(digest);
}

}  // namespace quillpost
