// Passwords and secrets: libsodium's password hash (Argon2id, in crypt form "$argon2id$...") for
// what users type, and random tokens for cookies, CSRF tokens and worker secrets. A password is
// only ever held in memory for the call that hashes or checks it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// The hash to store for a password; nullopt when the library cannot make one (out of memory).
std::optional<std::string> hashPassword(std::string_view password);
// True when `password` is the one `hash` was made from. A blank or malformed hash never matches.
bool verifyPassword(std::string_view hash, std::string_view password);
// Spends about the time of a real check, so that an unknown user answers no faster than a
// wrong password.
void verifyNothing(std::string_view password);

// `bytes` random bytes from the kernel's source, as lower-case hex.
std::string randomHex(size_t bytes);
// A password to hand to a person: four groups of four letters and digits without the ones that
// are easily mistaken (about 79 bits), "k7vq-3mzd-...".
std::string readablePassword();

// Compares two secrets in a time that does not depend on where they differ.
bool sameSecret(std::string_view a, std::string_view b);

}  // namespace host
