/*
 * Maps a palette index to one of sixteen fixed colours, wrapping any int into 0..15.
 */
#include "platform/color.h"

#include <array>

namespace lumo {

Color palette(int index) {
    static constexpr std::array<Color, 16> kPalette = {
        rgb(0, 0, 0),       rgb(0, 0, 128),   rgb(0, 128, 0),   rgb(0, 128, 128),
        rgb(128, 0, 0),     rgb(128, 0, 128), rgb(128, 128, 0), rgb(192, 192, 192),
        rgb(128, 128, 128), rgb(0, 0, 255),   rgb(0, 255, 0),   rgb(0, 255, 255),
        rgb(255, 0, 0),     rgb(255, 0, 255), rgb(255, 255, 0), rgb(255, 255, 255)};
    // The added 16 keeps negatives in range: -1 gives (-1 + 16) % 16 = 15, white.
    return kPalette[static_cast<unsigned>(((index % 16) + 16) % 16)];
}

}  // namespace lumo
