// SPDX-License-Identifier: MIT

#include "text/sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "text/lines.h"
#include "text/strings.h"

#ifdef QUILLPOST_HAVE_OPENSSL
#include <openssl/sha.h>
#endif

namespace quillpost {
namespace {

TEST(Sha256Hex, StandardVectors) {
  EXPECT_EQ(Sha256Hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex(StringToBytes("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex(StringToBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha256Hex(TByteArray(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// A message given in parts of every size around a block's (a part that
// fills a started block, one that spans several, empty ones) has the digest
// of the whole.
TEST(Sha256Hex, PartsGiveTheDigestOfTheWhole) {
  std::string message;
  for (int i = 0; i < 700; ++i) message.push_back(static_cast<char>('a' + i % 26));
  const std::string whole = Sha256Hex(StringToBytes(message));
  for (std::size_t size : {1u, 7u, 55u, 56u, 63u, 64u, 65u, 128u, 129u, 699u}) {
    TSha256 digest;
    Sha256Add(digest, "");
    for (std::size_t at = 0; at < message.size(); at += size)
      Sha256Add(digest, std::string_view(message).substr(at, size));
    EXPECT_EQ(Sha256Finish(digest), whole) << "parts of " << size;
  }
}

#ifdef QUILLPOST_HAVE_OPENSSL

std::string OpenSslHex(const TByteArray& message) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(message.data(), message.size(), digest);
  std::string hex;
  char pair[3];
  for (unsigned char b : digest) {
    std::snprintf(pair, sizeof pair, "%02x", b);
    hex += pair;
  }
  return hex;
}

TByteArray RandomBytes(std::size_t length, std::mt19937& random) {
  TByteArray bytes(length);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

// Every length around the padding boundaries of the first blocks, then
// larger sizes up to a few MiB.
TEST(Sha256Hex, AgreesWithOpenSsl) {
  std::mt19937 random(20261218);
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 200; ++n) lengths.push_back(n);
  for (std::size_t n : {511u, 512u, 513u, 4095u, 4096u, 65537u, 1048576u, 3u * 1048576u + 7u}) {
    lengths.push_back(n);
  }
  for (std::size_t length : lengths) {
    const TByteArray message = RandomBytes(length, random);
    const std::string ours = Sha256Hex(message);
    ASSERT_EQ(ours, OpenSslHex(message)) << "length " << length;
    ASSERT_EQ(ours.size(), 64u);
    ASSERT_EQ(ours.find_first_not_of("0123456789abcdef"), std::string::npos);
  }
}

#endif

}  // namespace
}  // namespace quillpost
