/*
 * Tests spectrum_clipboard_text, which writes the spectrum as two tab-separated columns
 * (wavelength, then Espectro value), and clipboard_text, which joins any two string columns in the
 * same layout. Each row ends in CR LF, and non-negative numbers take a leading space where a minus
 * sign would go. The fixture's spectrum helper sets Num_Puntos, Lon1 and Lon2, and count tallies
 * how often a substring appears.
 */
#include "operations/clipboard_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lumo {
namespace {

class ClipboardText : public testing::Test {
  protected:
    std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
    Workspace& ws = *ws_;
    void spectrum(double n, double lon1, double lon2) {
        ws.Num_Puntos = n;
        ws.Lon1 = lon1;
        ws.Lon2 = lon2;
    }
    static std::size_t count(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        // Each search restarts one character past the last hit, so overlapping matches are counted
        // too.
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(ClipboardText, TwoColumnsWithTheSignPlacesAndCrLf) {
    spectrum(500, 400, 800);
    ws.Espectro(1) = 1.5f;
    ws.Espectro(2) = 2;
    ws.Espectro(500) = 0.1f;
    const std::string text = spectrum_clipboard_text(ws);
    // The wavelength step is (800 - 400) / 500 = 0.8, so the rows read 400, 400.8 and 401.6. Point
    // 3 was never set and prints as 0.
    EXPECT_EQ(text.rfind("  400\t 1.5\r\n 400.8\t 2\r\n 401.6\t 0\r\n", 0), 0u)
        << text.substr(0, 40);
    EXPECT_EQ(count(text, "\r\n"), 500u);
    EXPECT_EQ(count(text, "\t"), 500u);
    // The last point is at Lon1 + (N - 1) (Lon2 - Lon1) / N, and the text ends with CR LF.
    const std::string last = " 799.2\t .1\r\n";
    // Point 500 lies at 400 + 499 × 0.8 = 799.2. The value 0.1 prints as " .1", with no leading
    // zero.
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

TEST_F(ClipboardText, ZerosAndNegativeIntensities) {
    spectrum(4, 0, 4);
    ws.Espectro(2) = -2.5f;
    ws.Espectro(3) = 1e-7f;
    // The minus sign of -2.5 takes the place of the leading space, and 1e-7 prints in exponent
    // form as " 1E-07".
    EXPECT_EQ(spectrum_clipboard_text(ws), "  0\t 0\r\n 1\t-2.5\r\n 2\t 1E-07\r\n 3\t 0\r\n");
}

TEST_F(ClipboardText, WhileAZoomIsInForceTheWavelengthsAreTheSpectrums) {
    spectrum(500, 450, 550);
    ws.Lon1_Guardada = 400;
    ws.Lon2_Guardada = 800;
    // With zoom_in_force set, the wavelength column runs over Lon1_Guardada..Lon2_Guardada instead
    // of the 450..550 held in Lon1/Lon2.
    ws.zoom_in_force = true;
    const std::string text = spectrum_clipboard_text(ws);
    EXPECT_EQ(text.rfind("  400\t", 0), 0u) << text.substr(0, 20);
    EXPECT_NE(text.find("\r\n 799.2\t"), std::string::npos);
}

TEST_F(ClipboardText, AssemblesAnyTwoColumnsInTheSameLayout) {
    EXPECT_EQ(clipboard_text({" 1.5", " 2"}, {" 10", "-3"}), "  1.5\t 10\r\n 2\t-3\r\n");
    // One extra space opens the whole text, so two empty columns still give a single space rather
    // than an empty string.
    EXPECT_EQ(clipboard_text({}, {}), " ");
}

}  // namespace
}  // namespace lumo
