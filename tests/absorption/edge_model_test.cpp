// The excitonic edge model, checked against values computed independently: the textbook
// form in 60-digit arithmetic (mpmath), rounded to 32 bits as the curve is stored.
#include "absorption/edge_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "files/run_error.h"

namespace lumo {
namespace {

// Eg 2.0 eV, Ry 0.01 eV, Γx 0.002 eV, Γc 0.004 eV, n 2.5, C 1000.
const ElliotParameters kExample{2.0, .01, .002, .004, 2.5, 1000};

// The textbook K = (π/2) sinh 2a / (cosh 2a - cos 2b) with ρ ± x as they stand.
double textbook_k(const ElliotParameters& p, double e) {
    const double x = e - p.gap, rho = std::sqrt(x * x + p.gamma_c * p.gamma_c);
    const double root = kPiElliot * std::sqrt(p.rydberg / 2);
    const double a = root * std::sqrt((rho + x) / (rho * rho));
    const double b = root * std::sqrt((rho - x) / (rho * rho));
    return (kPiElliot / 2) * std::sinh(2 * a) / (std::cosh(2 * a) - std::cos(2 * b));
}

TEST(EdgeModel, TheExampleCurveAtItsEnergies) {
    struct Case {
        double e, alpha;
    };
    const Case cases[] = {
        {1.98, 130.8103}, {1.99, 2127.035}, {2.00, 548.1619}, {2.01, 595.061}, {2.05, 644.833}};
    for (const Case& c : cases)
        EXPECT_NEAR(static_cast<float>(elliot_alpha(kExample, c.e)), c.alpha, 1e-3) << c.e;
    EXPECT_NEAR(elliot_step(kExample, 2.0), .7854, 1e-12) << "π/4 at the gap";
}

TEST(EdgeModel, TheOverflowFreeFormIsTheTextbookOne) {
    // The model written out term by term as the textbook has it.
    const auto textbook = [](const ElliotParameters& p, double e) {
        double lines = 0, subtracted = 0;
        for (int m = 1; m <= 3; ++m) {
            const double em = p.gap - p.rydberg / (m * m);
            const double gm = m == 1 ? p.gamma_x : p.gamma_c - (p.gamma_c - p.gamma_x) / (m * m);
            lines += (2 * p.rydberg / (m * m * m)) * gm / ((e - em) * (e - em) + gm * gm);
            subtracted += (p.rydberg / (m * m * m)) * p.gamma_c /
                          ((e - em) * (e - em) + p.gamma_c * p.gamma_c);
        }
        const double step = .5 * (kPiElliot / 2 + std::atan((e - p.gap) / p.gamma_c));
        return p.constant / (p.index * e) * (lines + step - subtracted + textbook_k(p, e));
    };
    for (int k = 0; k <= 200; ++k) {
        const double e = 1.9 + k * .001;
        const double expected = textbook(kExample, e);
        EXPECT_NEAR(elliot_alpha(kExample, e) / expected, 1, 1e-12) << e;
    }
}

TEST(EdgeModel, ANarrowContinuumStaysFiniteWhereTheTextbookFormOverflows) {
    // Ry 0.02 eV, Γc 1e-6 eV: a = π √0.01 √(2ρ)/ρ reaches 444 just above the gap, and
    // sinh 2a overflows a double; the curve there is 588.3514 (mpmath).
    const ElliotParameters p{2.0, .02, .002, 1e-6, 2.5, 1000};
    const double e = static_cast<float>(2.0000004768);
    EXPECT_FALSE(std::isfinite(textbook_k(p, e)));
    EXPECT_NEAR(static_cast<float>(elliot_alpha(p, e)), 588.3514, 1e-3);
    EXPECT_NEAR(static_cast<float>(elliot_alpha(p, 2.0000002384185791)), 567.2673, 1e-3);
    EXPECT_NEAR(static_cast<float>(elliot_alpha(p, 2.0000007152557373)), 605.9402, 1e-3);
}

TEST(EdgeModel, ParametersThatMustBePositive) {
    struct Case {
        ElliotParameters p;
        const char* box;  // nullptr: accepted
    };
    const Case cases[] = {
        {kExample, nullptr},
        {{2, 0, .002, .004, 2.5, 1000}, "Energía de ionización"},
        {{2, .01, 0, .004, 2.5, 1000}, "Anchura del pico excitónico"},
        {{2, .01, .002, 0, 2.5, 1000}, "Anchura del continuo"},
        {{2, .01, .002, .004, -1, 1000}, "Indice de refracción"},
    };
    for (const Case& c : cases) {
        const auto refusal = elliot_refusal(c.p);
        ASSERT_EQ(refusal.has_value(), c.box != nullptr);
        if (c.box) {
            EXPECT_NE(refusal->find(c.box), std::string::npos) << *refusal;
        }
    }
    EXPECT_THROW(elliot_alpha(kExample, 0), RunError) << "an energy of 0";
}

TEST(EdgeModel, TheCurveIsStoredOnlyWhenEveryPointWasComputed) {
    Workspace ws;
    ws.Ener_Gap = 2;
    ws.Ener_Ionizacion = .01f;
    ws.Anchura_Exciton = .002f;
    ws.Anchura_Continuo = .004f;
    ws.Indice_Refraccion = 2.5;
    ws.Constante_Elliot = 1000;
    ws.Alfa_Inicio = 1;
    ws.Alfa_Fin = 3;
    ws.Energia(1) = 1.99f;
    ws.Energia(2) = 0;  // no energy
    ws.Energia(3) = 2.0f;
    for (int i = 1; i <= 3; ++i) ws.Alfa_Calculada(i) = -1;
    EXPECT_THROW(compute_elliot(ws), RunError);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(ws.Alfa_Calculada(i), -1) << i;
    ws.Energia(2) = 2.01f;
    compute_elliot(ws);
    EXPECT_NEAR(ws.Alfa_Calculada(1), 2127.035, .01);
}

}  // namespace
}  // namespace lumo
