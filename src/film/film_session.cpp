/*
 * Hashes a spectrum's wavelengths and values so the film window can tell whether saved extremes
 * still belong to the spectrum on screen.
 */
#include "film/film_session.h"

#include <cstring>

namespace lumo {

std::uint64_t spectrum_fingerprint(const std::vector<double>& lambda_nm,
                                   const std::vector<double>& t) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const std::vector<double>& v) {
        for (double x : v) {
            unsigned char bytes[sizeof(double)];
            // Copying the bytes means the exact bit pattern is hashed, so +0 and -0 give different
            // fingerprints.
            std::memcpy(bytes, &x, sizeof x);
            for (unsigned char b : bytes) {
                h ^= b;
                h *= 1099511628211ull;
            }
        }
    };
    mix(lambda_nm);
    mix(t);
    return h ^ lambda_nm.size();
}

}  // namespace lumo
