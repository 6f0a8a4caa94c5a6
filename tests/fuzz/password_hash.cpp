// Fuzz target: the password file reader (usable_password_hash and password_hash_cost), fed any
// bytes.
//
// Properties:
//   - a hash that is taken is one line, shorter than libsodium's limit, without NUL, and its
//     cost lies within the greatest cost (libsodium's "sensitive" limits);
//   - the cost read is the cost libsodium itself reads from the text (its
//     crypto_pwhash_str_needs_rehash finds the same parameters, or none at all): the check
//     of the cost and libsodium never disagree about what a verification would cost;
//   - a cheap hash that is taken can be verified against a typed text without harm.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "workspace/password.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    static const bool ready = sodium_init() >= 0;
    FUZZ_CHECK(ready, "libsodium did not start");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string line(bytes.substr(0, bytes.find_first_of("\r\n")));

    const std::optional<PasswordCost> cost = password_hash_cost(line);
    if (cost && line.size() < crypto_pwhash_STRBYTES && line.find('\0') == std::string::npos) {
        const int rehash = crypto_pwhash_str_needs_rehash(line.c_str(), cost->ops, cost->memory);
        FUZZ_CHECK(rehash != 1, "libsodium reads another cost from " + line);
    }

    const std::optional<std::string> hash = usable_password_hash(bytes);
    if (!hash) return 0;
    FUZZ_CHECK(*hash == line, "the hash taken is not the first line");
    FUZZ_CHECK(hash->size() < crypto_pwhash_STRBYTES, "too long for libsodium");
    FUZZ_CHECK(hash->find('\0') == std::string::npos, "a NUL in the hash");
    FUZZ_CHECK(cost.has_value(), "a hash taken without a cost");
    const PasswordCost greatest = greatest_password_cost();
    FUZZ_CHECK(cost->ops <= greatest.ops && cost->memory <= greatest.memory,
               "a hash beyond the greatest cost was taken: " + line);

    if (cost->memory <= 64 * 1024 && cost->ops <= 2) {
        const std::string_view typed = "vadu";
        (void)crypto_pwhash_str_verify(hash->c_str(), typed.data(), typed.size());
    }
    return 0;
}
