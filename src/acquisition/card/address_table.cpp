/*
 * Keeps two maps in step, token to entry and (variable, size) to token, so that add can reuse a
 * token and forget can remove both sides together.
 */
#include "acquisition/card/address_table.h"

namespace lumo {

std::uint32_t AddressTable::add(void* variable, std::size_t size) {
    if (variable == nullptr || size == 0) return 0;
    const auto key = std::make_pair(static_cast<const void*>(variable), size);
    if (auto found = by_variable_.find(key); found != by_variable_.end()) {
        // A repeat only counts one more registration; the token lives until forget has been called
        // as many times.
        ++by_token_[found->second].registrations;
        return found->second;
    }
    // After 2^32 - 1 tokens the count would wrap; skip 0 and any token in use.
    do {
        ++last_token_;
    } while (last_token_ == 0 || by_token_.count(last_token_) != 0);
    by_token_[last_token_] = Entry{variable, size, 1};
    by_variable_[key] = last_token_;
    return last_token_;
}

void AddressTable::forget(std::uint32_t token) {
    auto found = by_token_.find(token);
    if (found == by_token_.end()) return;
    // On the last registration the reverse key goes too, so a later add of that variable gets a
    // fresh token.
    if (--found->second.registrations > 0) return;
    by_variable_.erase(
        std::make_pair(static_cast<const void*>(found->second.variable), found->second.size));
    by_token_.erase(found);
}

std::optional<AddressTable::Region> AddressTable::find(std::uint32_t token) const {
    auto found = by_token_.find(token);
    if (found == by_token_.end()) return std::nullopt;
    return Region{static_cast<std::uint8_t*>(found->second.variable), found->second.size};
}

}  // namespace lumo
