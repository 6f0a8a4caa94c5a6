// The table behind the card driver's 32-bit addresses (see card_driver.h): a
// variable and its size registered under a token, found again by the token when
// a call wants to write there.
//
// Tokens are given out in turn from 1 (2^32 - 1 of them before the count wraps),
// so a token that was forgotten does not come back to name another variable.
// The same variable and size registered again get the same token while it is
// registered, with one more registration to undo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace lumo {

class AddressTable {
  public:
    struct Region {
        std::uint8_t* data = nullptr;
        std::size_t size = 0;
    };

    // The token of `size` bytes at `variable`; 0 for a null variable or size 0.
    std::uint32_t add(void* variable, std::size_t size);

    // Undoes one registration; unknown tokens are ignored.
    void forget(std::uint32_t token);

    // The registered bytes of a token, if it is registered.
    std::optional<Region> find(std::uint32_t token) const;

    std::size_t size() const { return by_token_.size(); }

  private:
    struct Entry {
        void* variable = nullptr;
        std::size_t size = 0;
        long long registrations = 0;
    };

    std::map<std::uint32_t, Entry> by_token_;
    std::map<std::pair<const void*, std::size_t>, std::uint32_t> by_variable_;
    std::uint32_t last_token_ = 0;
};

}  // namespace lumo
