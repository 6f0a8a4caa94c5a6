// Speed of the text of a number and of the value of a text: every number shown in a read-out,
// printed on an axis or written to a file goes through them (target: 300 ns or less each).
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "files/number_text.h"

namespace {

// A mix of what the program formats: wavelengths, intensities, tiny and huge values.
constexpr std::array<double, 8> kDoubles = {
    632.799987792969, 0.5, -0.25, 1.5e-7, 1e15, 500.0, 1.0 / 3, -12345.678901234};
constexpr std::array<float, 8> kFloats = {632.8f,      0.5f,   -0.25f,   1.5e-7f,
                                          12345678.0f, 500.0f, 1.0f / 3, -4.2f};
const std::array<const char*, 8> kTexts = {
    " 632.799987792969", "2abc", "  -.5e1x", "1.5E-07", "500", ".5", "1D3", "110 s"};

void NumberTextDouble(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        std::string s = lumo::number_text(kDoubles[i++ % kDoubles.size()]);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(NumberTextDouble);

void NumberTextFloat(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        std::string s = lumo::number_text(kFloats[i++ % kFloats.size()]);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(NumberTextFloat);

void TextValue(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        double v = lumo::text_value(kTexts[i++ % kTexts.size()]);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(TextValue);

}  // namespace
