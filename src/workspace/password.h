// The password of the scan-time parameters dialog (Param), a setting of the
// installation. It is never in the program and never stored as itself: the
// file beside the configuration file holds one salted Argon2id hash (libsodium's
// crypto_pwhash_str format, "$argon2id$..."), written by `lumo --set-password`.
// Checking a typed text runs libsodium's verification, whose comparison takes
// the same time whatever the text. With no hash file, or one that does not hold
// a usable Argon2id hash, every text is refused.
//
// A hash carries its own cost (time t, memory m), and checking a text costs
// what the hash says. A hash whose cost lies beyond libsodium's "sensitive"
// limits (t above 4 passes, m above 1 GiB) is not a hash this program would
// write: it is treated as unusable and never tried, so a damaged or hostile
// file cannot freeze the parameters dialog for hours or take all memory.
//
// Nothing here prints, logs or keeps the texts it is given.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace lumo {

// The cost of one hash: libsodium's operations and memory limits.
struct PasswordCost {
    unsigned long long ops;
    std::size_t memory;
};
// The cost for an interactive check (a fraction of a second, 64 MiB).
PasswordCost interactive_password_cost();
// The least cost that Argon2id allows; for tests only.
PasswordCost least_password_cost();
// The greatest cost of a hash that is tried: libsodium's "sensitive" limits.
PasswordCost greatest_password_cost();

// The cost that an Argon2id hash text ("$argon2id$v=19$m=65536,t=2,p=1$...")
// states, memory in bytes; nothing when the text does not begin with that
// form (decimal numbers without sign or leading zero, each within 32 bits).
// Only the parameters are read; the salt and the hash are libsodium's business.
std::optional<PasswordCost> password_hash_cost(std::string_view hash);

// The hash text that a password file's bytes hold (their first line, without
// its line end), when it is one this program tries: an Argon2id hash within
// the greatest cost. Nothing otherwise.
std::optional<std::string> usable_password_hash(std::string_view file_bytes);

// Writes the hash of `password` to `path`, replacing the file, creating its
// folder when missing and leaving it readable by its owner only. Raises
// RunError when the file cannot be written (the old one then stays) or the
// hash cannot be made (7: out of memory).
void write_password_hash(const std::string& path, std::string_view password,
                         PasswordCost cost = interactive_password_cost());

// True when the file at `path` holds a usable Argon2id hash and `typed` is its
// password, exactly (case counts). False otherwise, also when the file is
// missing, unreadable, not a regular file, larger than a password file can be,
// malformed, or its hash costs more than the greatest cost.
bool password_matches(const std::string& path, std::string_view typed);

// `lumo --set-password`: reads a new password, one line, from `in` and writes
// its hash to `path`. When `interactive` (standard input is a terminal, whose
// echo the caller has switched off) it prompts on `err` and asks twice. Prints
// one line of confirmation without the password on `out`, or the reason on
// `err`. Returns the program's exit status: 0 done, 1 nothing changed.
int set_password_command(std::istream& in, std::ostream& out, std::ostream& err,
                         const std::string& path, bool interactive,
                         PasswordCost cost = interactive_password_cost());

}  // namespace lumo
