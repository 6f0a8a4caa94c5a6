// Scans of the simulated samples through the main window: the simulated
// monochromator sweeps the range of "Condiciones" on the fake clock, and each
// reading is the sample where it stands at that tick.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/samples.h"
#include "journal_window.h"
#include "scan_steps.h"

namespace lumo {
namespace {

struct Scan {
    int points;
    std::string duration, lon1, lon2;
    bool double_mode = false;
};

// Runs a whole HPIB-BC scan of the sample and returns its points.
std::vector<float> scan_of(std::shared_ptr<const Sample> sample, const Scan& s) {
    test::JournalWindow w("", std::move(sample));
    test::set_points(w.lumo, w.prompter(), s.points);
    test::set_conditions(w.lumo, w.prompter(), s.duration, s.lon1, s.lon2);
    if (s.double_mode) test::set_double_mode(w.lumo, w.prompter());
    EXPECT_TRUE(w.lumo.choose_menu("Tarjeta_HPIB"));
    test::launch(w.lumo, w.prompter());
    test::run_to_end(w.timer(), w.prompter(), s.points);
    std::vector<float> spectrum;
    for (int i = 1; i <= s.points; ++i) spectrum.push_back(w.ws.Espectro(i));
    return spectrum;
}

double wavelength_of(const Scan& s, std::size_t k) {  // point k + 1
    const double lon1 = std::stod(s.lon1), lon2 = std::stod(s.lon2);
    return lon1 + static_cast<double>(k) * (lon2 - lon1) / s.points;
}

TEST(LumoSamples, TheHighestPointOfALineScanIsWhereTheLineIs) {
    struct Case {
        const char* what;
        std::shared_ptr<const Sample> sample;
        Scan scan;
        double line;  // nm
    };
    const Case cases[] = {
        {"ruby at 0 GPa: R1", std::make_shared<RubySample>(0), {800, "200", "690", "698"}, 694.25},
        // The Mao 1986 scale: 694.25 (1 + 7.665 x 10 / 1904)^(1 / 7.665).
        {"ruby at 10 GPa: R1",
         std::make_shared<RubySample>(10),
         {800, "200", "690", "698"},
         694.25 * std::pow(1 + 7.665 * 10 / 1904, 1 / 7.665)},
        {"neon: the 703.24 nm line",
         std::make_shared<NeonSample>(),
         {600, "150", "700", "706"},
         703.2413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> spectrum = scan_of(c.sample, c.scan);
        std::size_t highest = 0;
        for (std::size_t k = 1; k < spectrum.size(); ++k)
            if (spectrum[k] > spectrum[highest]) highest = k;
        const double step = (std::stod(c.scan.lon2) - std::stod(c.scan.lon1)) / c.scan.points;
        EXPECT_LE(std::fabs(wavelength_of(c.scan, highest) - c.line), step + 1e-9)
            << "highest at " << wavelength_of(c.scan, highest) << " nm";
    }
}

TEST(LumoSamples, FilmFringesAreSpacedByOneOverTwiceIndexTimesThickness) {
    const double d_nm = 5000, n = 3.5;
    const Scan scan{1000, "250", "950", "1450", true};  // transparent: below the 1.42 eV gap
    const std::vector<float> t = scan_of(std::make_shared<FilmSample>(5.0, n, 1.42), scan);
    // The ratio of the double mode is the transmittance, with the detector's noise:
    // a running mean over 7 points, then the points highest within 15 on either side.
    std::vector<double> smooth(t.size(), 0);
    for (std::size_t k = 3; k + 3 < t.size(); ++k)
        for (std::size_t j = k - 3; j <= k + 3; ++j) smooth[k] += t[j] / 7.0;
    std::vector<double> maxima;  // wavenumbers, nm⁻¹
    for (std::size_t k = 18; k + 18 < t.size(); ++k) {
        bool highest = true;
        for (std::size_t j = k - 15; j <= k + 15 && highest; ++j)
            highest = j == k || smooth[j] < smooth[k];
        if (highest) maxima.push_back(1 / wavelength_of(scan, k));
    }
    ASSERT_GE(maxima.size(), 10u);
    // The spacing: the slope of a straight line through the maxima in order.
    const double count = static_cast<double>(maxima.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t j = 0; j < maxima.size(); ++j) {
        const double x = static_cast<double>(j);
        sx += x;
        sy += maxima[j];
        sxx += x * x;
        sxy += x * maxima[j];
    }
    const double spacing = std::fabs((count * sxy - sx * sy) / (count * sxx - sx * sx));
    const double expected = 1 / (2 * n * d_nm);
    EXPECT_NEAR(spacing / expected, 1.0, 0.02)
        << maxima.size() << " maxima, spacing " << spacing << " nm⁻¹";
}

TEST(LumoSamples, TwoScansWithTheSameSeedAreEqual) {
    const Scan scan{200, "50", "690", "698"};
    const auto ruby = std::make_shared<RubySample>(2.5);
    const std::vector<float> first = scan_of(ruby, scan);
    EXPECT_EQ(first, scan_of(ruby, scan));
    EXPECT_EQ(scan_of(nullptr, scan), scan_of(nullptr, scan)) << "lineas";
    EXPECT_NE(first, scan_of(std::make_shared<RubySample>(2.6), scan));
}

}  // namespace
}  // namespace lumo
