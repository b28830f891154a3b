/*
 * Hashes and checks passwords, makes random tokens and compares secrets, all through libsodium.
 * Functions that call the library directly run startSodium first, so callers need no set-up of
 * their own. The check for an unknown user goes through the same verifyPassword as a real one,
 * against a decoy hash.
 */
#include "host/web/password.h"

#include <sodium.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace host {

namespace {

// If the initialisation throws, call_once leaves the flag unset, and the next call tries again.
void startSodium() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Without a working random source no secret of ours could be trusted: stop here.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  });
}

}  // namespace

std::optional<std::string> hashPassword(std::string_view password) {
  startSodium();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return std::nullopt;
  std::string hash(out);
  sodium_memzero(out, sizeof out);
  return hash;
}

bool verifyPassword(std::string_view hash, std::string_view password) {
  startSodium();
  // STRBYTES counts the closing zero, so a hash that long cannot be a valid one. The library wants
  // a zero-ended string, hence the copy below.
  if (hash.empty() || hash.front() != '$' || hash.size() >= crypto_pwhash_STRBYTES) return false;
  const std::string zeroEnded(hash);
  return crypto_pwhash_str_verify(zeroEnded.c_str(), password.data(), password.size()) == 0;
}

void verifyNothing(std::string_view password) {
  // A hash of a random password, made once: checking against it costs what a real check costs.
  static const std::string decoy = hashPassword(randomHex(16)).value_or("");
  (void)verifyPassword(decoy, password);
}

std::string randomHex(size_t bytes) {
  startSodium();
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes * 2);
  for (unsigned char c : raw) {
    // High half first: byte 0x3f gives "3f".
    hex += kHex[c >> 4];
    hex += kHex[c & 0xF];
  }
  sodium_memzero(raw.data(), raw.size());
  return hex;
}

std::string readablePassword() {
  startSodium();
  // 31 signs: no 0/o, 1/l/i.
  static constexpr std::string_view kSigns = "abcdefghjkmnpqrstuvwxyz23456789";
  std::string out;
  for (int group = 0; group < 4; ++group) {
    if (group > 0) out += '-';
    // randombytes_uniform draws without the bias that a remainder of a random byte by 31 would
    // have.
    for (int i = 0; i < 4; ++i)
      out += kSigns[randombytes_uniform(static_cast<uint32_t>(kSigns.size()))];
  }
  return out;
}

bool sameSecret(std::string_view a, std::string_view b) {
  // Two empty secrets do not match, so a secret that was not set cannot be met by sending nothing.
  // sodium_memcmp takes one length for both sides, so the sizes must agree first.
  if (a.size() != b.size() || a.empty()) return false;
  startSodium();
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace host
