#include "workspace/password.h"

#include <sodium.h>

#include <array>
#include <filesystem>
#include <istream>
#include <ostream>

#include "files/file_io.h"
#include "files/run_error.h"
#include "workspace/configuration.h"

namespace lumo {

namespace {

constexpr std::string_view kArgon2idPrefix = "$argon2id$";

bool sodium_ready() { return sodium_init() >= 0; }

// Overwrites a text that held a password before its memory is given back.
void wipe(std::string& text) {
    if (!text.empty()) sodium_memzero(text.data(), text.size());
    text.clear();
}

// The hash text held by the file: its first line, without the line end.
std::string stored_hash(const std::string& path) {
    std::string bytes;
    try {
        bytes = read_file(path);
    } catch (const RunError&) {
        return {};
    }
    const std::size_t end = bytes.find_first_of("\r\n");
    if (end != std::string::npos) bytes.resize(end);
    return bytes;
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

void write_password_hash(const std::string& path, std::string_view password, PasswordCost cost) {
    if (!sodium_ready()) throw RunError(7, "Memoria insuficiente");
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str_alg(hash.data(), password.data(), password.size(), cost.ops, cost.memory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw RunError(7, "Memoria insuficiente");
    if (path.empty()) throw RunError(52);
    create_parent_folder(path);
    write_file_replacing(path, std::string(hash.data()) + "\n");
    std::error_code ignored;  // a file system without permissions still holds the hash
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace, ignored);
}

bool password_matches(const std::string& path, std::string_view typed) {
    if (!sodium_ready()) return false;
    const std::string hash = stored_hash(path);
    if (hash.size() >= crypto_pwhash_STRBYTES || hash.rfind(kArgon2idPrefix, 0) != 0) return false;
    if (hash.find('\0') != std::string::npos) return false;
    return crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
}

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
    if (password.empty()) {
        err << "lumo: la contraseña no puede estar vacía; no se ha cambiado nada\n";
        return 1;
    }
    if (interactive) {
        err << "Repetir la contraseña: " << std::flush;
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
        wipe(password);
        err << "lumo: no se pudo escribir " << path << ": " << e.description << "\n";
        return 1;
    }
    wipe(password);
    out << "Contraseña guardada en " << path << "\n";
    return 0;
}

}  // namespace lumo
