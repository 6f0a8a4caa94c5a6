/*
 * Turns a StoredCalibration into written records and back, and reads or writes it at a path beside
 * the configuration file. Writing puts the neon offset first, then, when a calibration is held,
 * its header, its coefficients' σ record and one record per line used. Parsing takes the records
 * in any order so long as the header comes once, before its σ record and its lines, and the σ
 * record comes exactly once. Residuals are not stored: they are worked out again from the parsed
 * coefficients.
 */
#include "calibration/calibration_file.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "files/file_io.h"
#include "files/records.h"
#include "files/run_error.h"
#include "workspace/configuration.h"

namespace lumo {

namespace {
// The size passed to read_file is 64 << 10 = 65536 bytes.
constexpr FileKind kCalibrationFile{"de calibración", std::size_t{64} << 10};

// Returns v only when the caller's range test passed and v is finite, so a NaN or infinity fails
// even where the caller passes true.
double sane(double v, bool ok) {
    if (!ok || !std::isfinite(v)) throw RunError(13);
    return v;
}
}  // namespace

std::string calibration_file_path(const std::string& ini_path) {
    if (ini_path.empty()) return "";
    return (std::filesystem::path(ini_path).parent_path() / "calibracion.ini").string();
}

std::string calibration_file_bytes(const StoredCalibration& s) {
    RecordWriter w;
    w.text("desplazamiento_neon").number(s.desplazamiento_neon).end_record();
    if (const auto& c = s.calibracion) {
        w.text("calibracion")
            .text(c->fecha)
            .number(static_cast<double>(c->c.size() - 1))
            .number(c->sigma_nm);
        // Always three coefficients: the degree written is size − 1, and a linear fit (two
        // coefficients) writes c2 as 0.
        for (std::size_t k = 0; k < 3; ++k) w.number(k < c->c.size() ? c->c[k] : 0.0);
        w.end_record();
        w.text("sigma_coeficientes");
        for (std::size_t k = 0; k < 3; ++k) w.number(k < c->sigma_c.size() ? c->sigma_c[k] : 0.0);
        w.end_record();
        for (const CalibrationLine& l : c->lines)
            w.text("linea")
                .number(l.read_nm)
                .number(l.sigma_read_nm)
                .number(l.true_nm)
                .end_record();
    }
    return w.bytes();
}

StoredCalibration parse_calibration_file(const std::string& bytes) {
    RecordReader r(bytes);
    StoredCalibration s;
    std::optional<WavelengthCalibration> c;
    bool sigmas = false;
    while (!r.eof()) {
        const std::string key = r.text();
        if (key == "desplazamiento_neon") {
            const double d = r.number();
            // The offset must lie in (0, 50] nm; a NaN fails d > 0 and so is rejected as well.
            s.desplazamiento_neon = sane(d, d > 0 && d <= 50);
        } else if (key == "calibracion") {
            if (c) throw RunError(13);
            c.emplace();
            c->fecha = r.text();
            const double degree = r.number();
            // Any degree but exactly 1 or 2 is refused, fractional ones included.
            if (degree != 1 && degree != 2) throw RunError(13);
            const double sigma = r.number();
            c->sigma_nm = sane(sigma, sigma >= 0);
            for (int k = 0; k < 3; ++k) {
                const double v = sane(r.number(), true);
                // With degree 1, k runs 0..2 but only c0 and c1 are kept; the third number must
                // still be finite.
                if (k <= degree) c->c.push_back(v);
            }
        } else if (key == "sigma_coeficientes") {
            if (!c || sigmas) throw RunError(13);
            for (std::size_t k = 0; k < 3; ++k) {
                const double v = r.number();
                sane(v, v >= 0);
                // σ entries past the degree are checked and then dropped, so sigma_c ends with as
                // many entries as c.
                if (k < c->c.size()) c->sigma_c.push_back(v);
            }
            sigmas = true;
        } else if (key == "linea") {
            if (!c) throw RunError(13);
            CalibrationLine l;
            l.read_nm = sane(r.number(), true);
            l.sigma_read_nm = sane(r.number(), true);
            l.true_nm = sane(r.number(), true);
            c->lines.push_back(l);
        } else {
            throw RunError(13);
        }
    }
    if (c) {
        // A header without its σ record is refused; each line's residual is its tabulated
        // wavelength minus the calibration applied to its reading.
        if (!sigmas) throw RunError(13);
        for (auto& l : c->lines) l.residual_nm = l.true_nm - c->apply(l.read_nm);
        s.calibracion = std::move(c);
    }
    return s;
}

std::optional<StoredCalibration> Leer_Calibracion(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    return parse_calibration_file(read_file(path, kCalibrationFile));
}

void Escribir_Calibracion(const std::string& path, const StoredCalibration& s) {
    if (path.empty()) throw RunError(52);
    create_parent_folder(path);
    write_file_replacing(path, calibration_file_bytes(s));
}

}  // namespace lumo
