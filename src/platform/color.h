// Colours of the program: RGB values and the classic 16-colour palette that
// every plot canvas uses by index.
#pragma once

#include <cstdint>

namespace lumo {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(Color, Color) = default;
};

constexpr Color rgb(int r, int g, int b) {
    return Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                 static_cast<std::uint8_t>(b)};
}

// Palette index 0..15: black, blue, green, cyan, red, magenta, brown, light grey,
// dark grey, light blue, light green, light cyan, light red, light magenta,
// yellow, white. An index outside 0..15 is taken modulo 16.
Color palette(int index);

}  // namespace lumo
