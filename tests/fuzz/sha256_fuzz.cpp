// SPDX-License-Identifier: MIT

// Sha256Hex against OpenSSL's digest of the same bytes.
#include <openssl/evp.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "check.h"
#include "text/sha256.h"

namespace {

std::string OpenSslHex(const std::uint8_t* data, std::size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  FUZZ_CHECK(EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr) == 1);
  std::string hex;
  char pair[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quillpost::TByteArray message(data, data + size);
  FUZZ_CHECK(quillpost::Sha256Hex(message) == OpenSslHex(data, size));
  return 0;
}
