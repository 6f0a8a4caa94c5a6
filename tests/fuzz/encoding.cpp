// Fuzz target: the text encodings (encoding.h): Windows-1252 bytes on disk, UTF-8 in memory.
//
// Properties:
//   - any bytes read from a file come back unchanged when written: cp1252 -> UTF-8 -> cp1252;
//   - what becomes of any UTF-8 text is never longer than the text, and it is a fixed point
//     of the round trip above;
//   - a text that the code page can hold whole (nothing became '?') comes back unchanged:
//     UTF-8 -> cp1252 -> UTF-8.
#include "files/encoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    FUZZ_CHECK(utf8_to_cp1252(cp1252_to_utf8(bytes)) == bytes, "cp1252 bytes changed");

    const std::string written = utf8_to_cp1252(bytes);
    FUZZ_CHECK(written.size() <= bytes.size(), "a text grew when written");
    FUZZ_CHECK(utf8_to_cp1252(cp1252_to_utf8(written)) == written, "written bytes changed");
    if (written.find('?') == std::string::npos && bytes.find('?') == std::string_view::npos) {
        FUZZ_CHECK(cp1252_to_utf8(written) == bytes, "a text the code page holds changed");
    }
    return 0;
}
