/*
 * Stores and checks the program's password as a libsodium Argon2id hash string, kept on the first
 * line of a file of its own. write_password_hash hashes the password and replaces the file, then
 * limits it to owner read and write. password_matches reads the first line back and verifies a
 * typed password against it. set_password_command drives the writing from streams for a command
 * line. A stored hash's parameters are parsed and compared with greatest_password_cost before
 * libsodium sees it, so a file that asks for more work is refused.
 */
#include "workspace/password.h"

#include <sodium.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <ostream>

#include "files/file_io.h"
#include "files/run_error.h"
#include "workspace/configuration.h"

namespace lumo {

namespace {

constexpr std::string_view kArgon2idPrefix = "$argon2id$";

// A negative result from sodium_init means libsodium could not be initialised. Calling it again
// after a success is allowed.
bool sodium_ready() { return sodium_init() >= 0; }

// Overwrites a text that held a password before its memory is given back.
void wipe(std::string& text) {
    if (!text.empty()) sodium_memzero(text.data(), text.size());
    text.clear();
}

constexpr std::uint32_t kUint32Max = 0xFFFFFFFFu;

// Reads "<key>=<decimal>" from the front of `s`, as libsodium's own decoder
// reads it: digits only, no leading zero, within 32 bits.
std::optional<std::uint32_t> take_parameter(std::string_view& s, std::string_view key) {
    // On "$m=65536,t=2", with key "$m=", this returns 65536 and leaves ",t=2" in `s`.
    if (!s.starts_with(key)) return std::nullopt;
    s.remove_prefix(key.size());
    std::size_t digits = 0;
    std::uint64_t value = 0;
    while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(s[digits] - '0');
        // Checked at every digit, so the uint64 never overflows; "4294967296" is refused.
        if (value > kUint32Max) return std::nullopt;
        ++digits;
    }
    // A lone "0" is taken; "07" is refused.
    if (digits == 0 || (digits > 1 && s.front() == '0')) return std::nullopt;
    s.remove_prefix(digits);
    return static_cast<std::uint32_t>(value);
}

// One line of `in` without its CR; nothing at the end of the input.
bool read_line(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace

PasswordCost interactive_password_cost() {
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

PasswordCost least_password_cost() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

PasswordCost greatest_password_cost() {
    return {crypto_pwhash_argon2id_OPSLIMIT_SENSITIVE, crypto_pwhash_argon2id_MEMLIMIT_SENSITIVE};
}

// The fields must come in the order v, m, t, p, and each is parsed only when the one before it
// succeeded. The lanes are only required to be present, and a '$' must follow them.
std::optional<PasswordCost> password_hash_cost(std::string_view hash) {
    std::string_view rest = hash;
    if (!rest.starts_with(kArgon2idPrefix)) return std::nullopt;
    rest.remove_prefix(kArgon2idPrefix.size());
    const auto version = take_parameter(rest, "v=");
    const auto memory_kib = version ? take_parameter(rest, "$m=") : std::nullopt;
    const auto time = memory_kib ? take_parameter(rest, ",t=") : std::nullopt;
    const auto lanes = time ? take_parameter(rest, ",p=") : std::nullopt;
    if (!lanes || !rest.starts_with('$')) return std::nullopt;
    // Widened to size_t before multiplying so the KiB value cannot overflow 32 bits: m=65536 gives
    // 67108864 bytes.
    return PasswordCost{*time, std::size_t{*memory_kib} * 1024};
}

std::optional<std::string> usable_password_hash(std::string_view file_bytes) {
    // Only the text before the first CR or LF counts. With neither, find_first_of gives npos and
    // the whole input is kept.
    const std::string_view hash = file_bytes.substr(0, file_bytes.find_first_of("\r\n"));
    // crypto_pwhash_STRBYTES includes the terminating null, so the hash must be shorter. An
    // embedded NUL would cut short the C string given to verification.
    if (hash.size() >= crypto_pwhash_STRBYTES || hash.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::optional<PasswordCost> cost = password_hash_cost(hash);
    const PasswordCost greatest = greatest_password_cost();
    // A hash asking for more operations or memory than the sensitive limits is never verified.
    if (!cost || cost->ops > greatest.ops || cost->memory > greatest.memory) return std::nullopt;
    return std::string(hash);
}

void write_password_hash(const std::string& path, std::string_view password, PasswordCost cost) {
    if (!sodium_ready()) throw RunError(7, "Memoria insuficiente");
    // Zero-filled, so the hash string is null-terminated in the buffer.
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str_alg(hash.data(), password.data(), password.size(), cost.ops, cost.memory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw RunError(7, "Memoria insuficiente");
    if (path.empty()) throw RunError(52);
    create_parent_folder(path);
    // The trailing newline is dropped again by usable_password_hash when the file is read.
    write_file_replacing(path, std::string(hash.data()) + "\n");
    std::error_code ignored;  // a file system without permissions still holds the hash
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace, ignored);
}

// Every failure gives false, so a missing or malformed file never matches.
bool password_matches(const std::string& path, std::string_view typed) {
    if (!sodium_ready()) return false;
    std::string bytes;
    try {
        bytes = read_file(path, kPasswordFile);
    } catch (const RunError&) {
        return false;
    }
    const std::optional<std::string> hash = usable_password_hash(bytes);
    if (!hash) return false;
    // A result of 0 means the password matches the hash.
    return crypto_pwhash_str_verify(hash->c_str(), typed.data(), typed.size()) == 0;
}

// Returns the exit status, 0 or 1. Prompts and errors go to `err`, so `out` carries only the final
// line. Without `interactive`, a single line is read and no confirmation is asked.
int set_password_command(std::istream& in, std::ostream& out, std::ostream& err,
                         const std::string& path, bool interactive, PasswordCost cost) {
    std::string password, again;
    if (interactive) err << "Nueva contraseña: " << std::flush;
    const bool got = read_line(in, password);
    if (interactive) err << "\n";
    if (!got) {
        err << "lumo: no se ha leído ninguna contraseña; no se ha cambiado nada\n";
        return 1;
    }
    // A line that is empty after its CR is removed is refused before anything is written.
    if (password.empty()) {
        err << "lumo: la contraseña no puede estar vacía; no se ha cambiado nada\n";
        return 1;
    }
    if (interactive) {
        err << "Repetir la contraseña: " << std::flush;
        // A second line that cannot be read counts as a mismatch.
        const bool confirmed = read_line(in, again) && again == password;
        err << "\n";
        wipe(again);
        if (!confirmed) {
            wipe(password);
            err << "lumo: las contraseñas no coinciden; no se ha cambiado nada\n";
            return 1;
        }
    }
    try {
        write_password_hash(path, password, cost);
    } catch (const RunError& e) {
        // The password is wiped on every path after it was read and found non-empty, before each
        // return.
        wipe(password);
        err << "lumo: no se pudo escribir " << path << ": " << e.description << "\n";
        return 1;
    }
    wipe(password);
    out << "Contraseña guardada en " << path << "\n";
    return 0;
}

}  // namespace lumo
