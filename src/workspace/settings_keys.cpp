/*
 * Reads and rewrites the "key=value" lines that follow the three numbers of a configuration file.
 * lines_of splits the bytes at CR LF, LF or CR. The first kValueLines lines are always taken as
 * the numbers and never read as keys, whatever they hold. with_setting_keys rebuilds the file in
 * order: the number lines, then each later line kept, replaced or dropped, then the new keys.
 * Every line is written with CR LF. store_setting_keys reads the old file, applies the changes and
 * replaces it whole.
 */
#include "workspace/settings_keys.h"

#include <vector>

#include "files/file_io.h"
#include "files/run_error.h"
#include "workspace/configuration.h"

namespace lumo {

namespace {

constexpr std::size_t kValueLines = 3;

// The lines of a file without their ends (CR LF, LF or CR); a last empty line is no line.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "1\n\n" gives "1" and an empty line: only the final line end adds no line, because the loop
    // stops at the end of the bytes.
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        // CR followed by LF is one line end, while a lone CR or a lone LF each end a line, so
        // "\n\r" ends two lines.
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

// Upper case, hyphens and spaces make a line no key line, so "Key=1" or "a b=1" stays as an
// unknown line.
bool key_character(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// The key of a "key=value" line; nothing for a line of another shape.
std::optional<std::string> key_of(const std::string& line) {
    const auto eq = line.find('=');
    // Only the first "=" splits, so a value may itself hold "=" signs; a line that starts with "="
    // has no key.
    if (eq == 0 || eq == std::string::npos) return std::nullopt;
    for (std::size_t i = 0; i < eq; ++i)
        if (!key_character(line[i])) return std::nullopt;
    return line.substr(0, eq);
}

}  // namespace

SettingKeys parse_setting_keys(const std::string& bytes) {
    SettingKeys keys;
    const auto lines = lines_of(bytes);
    for (std::size_t i = kValueLines; i < lines.size(); ++i)
        if (const auto key = key_of(lines[i])) keys[*key] = lines[i].substr(key->size() + 1);
    return keys;
}

std::string lines_after_values(const std::string& bytes) {
    std::string out;
    const auto lines = lines_of(bytes);
    for (std::size_t i = kValueLines; i < lines.size(); ++i) out += lines[i] + "\r\n";
    return out;
}

std::string with_setting_keys(const std::string& bytes,
                              const std::map<std::string, std::optional<std::string>>& changes) {
    const auto lines = lines_of(bytes);
    std::string out;
    // A file of fewer than three lines is padded with "0" lines, so keys never slide into the
    // number positions.
    for (std::size_t i = 0; i < kValueLines; ++i)
        out += (i < lines.size() ? lines[i] : "0") + "\r\n";
    // Each found key is erased once applied. When a key repeats in the file, only its first line
    // is replaced or dropped, and the later lines are copied as written.
    auto pending = changes;
    for (std::size_t i = kValueLines; i < lines.size(); ++i) {
        const auto key = key_of(lines[i]);
        const auto change = key ? pending.find(*key) : pending.end();
        if (change == pending.end()) {
            out += lines[i] + "\r\n";
            continue;
        }
        // A change holding nothing drops the line.
        if (change->second) out += *key + "=" + *change->second + "\r\n";
        pending.erase(change);
    }
    // Keys not found are appended in the map's sorted order; removing a key that is not there
    // writes nothing.
    for (const auto& [key, value] : pending)
        if (value) out += key + "=" + *value + "\r\n";
    return out;
}

SettingKeys read_setting_keys(const std::string& path) {
    try {
        return parse_setting_keys(read_file(path, kConfigurationFile));
    } catch (const RunError&) {
        return {};
    }
}

void store_setting_keys(const std::string& path,
                        const std::map<std::string, std::optional<std::string>>& changes) {
    // An empty path raises 52 before anything is read or created.
    if (path.empty()) throw RunError(52);
    std::string bytes;
    try {
        bytes = read_file(path, kConfigurationFile);
    } catch (const RunError& e) {
        // Only a missing file starts afresh: one that exists and cannot be read is not
        // replaced by one without its numbers.
        if (e.number != 53 && e.number != 76) throw;
    }
    create_parent_folder(path);
    write_file_replacing(path, with_setting_keys(bytes, changes));
}

}  // namespace lumo
