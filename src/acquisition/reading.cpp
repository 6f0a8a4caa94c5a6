/*
 * Builds Reading records from an instrument's number, a failed HP-IB call or a card driver's
 * refusal, and turns counts and sets of failed points into the Spanish text the user sees. Every
 * failure goes through failed(), which leaves ok false and value 0, so reading_of is the only way
 * to an ok reading.
 */
#include "acquisition/reading.h"

#include <cmath>
#include <vector>

#include "files/number_text.h"

namespace lumo {

namespace {

Reading failed(std::string reason, std::string stop_reason, double time_s) {
    Reading r;
    r.reason = std::move(reason);
    r.stop_reason = std::move(stop_reason);
    r.time_s = time_s;
    return r;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    // Only spaces are stripped; an all-blank text gives an empty one.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string whole(long long v) { return bare_text(static_cast<std::int64_t>(v)); }

}  // namespace

Reading reading_of(float value, double time_s) {
    // The codes are matched exactly, with either sign, and overload is tested before not-a-number.
    if (value == kScpiOverload || value == -kScpiOverload)
        return failed(kReasonOverload, kReasonOverload, time_s);
    // The not-finite test also catches NaN and infinities that are not the SCPI code.
    if (value == kScpiNotANumber || value == -kScpiNotANumber || !std::isfinite(value))
        return failed(kReasonNotANumber, kReasonNotANumber, time_s);
    Reading r;
    r.ok = true;
    r.value = value;
    r.time_s = time_s;
    return r;
}

Reading hpib_failure(std::int16_t status, HpibFault fault, double time_s) {
    switch (fault) {
        case HpibFault::Unasked:
            return failed(kReasonUnasked, kReasonUnasked, time_s);
        case HpibFault::NotANumber:
            return failed(kReasonNotANumber, kReasonNotANumber, time_s);
        case HpibFault::None:
            break;
    }
    // Only a fault of None reaches here, so the message rests on the library's text for the
    // status.
    const std::string text = trimmed(Texto_Estado_HPIB(status));
    const std::string number = whole(status);
    // A timeout status is told as a silent instrument; any other status is told as a bus error.
    const std::string stop =
        status == hpib_status::kTimeout
            ? "el instrumento no responde (" + text + ", estado " + number + ")"
            : "error del bus HP-IB (" + text + ", estado " + number + ")";
    return failed(text + " (estado " + number + ")", stop, time_s);
}

Reading card_failure(const std::string& driver_text, double time_s) {
    const std::string text = trimmed(driver_text);
    return failed(text, "error de la tarjeta (" + text + ")", time_s);
}

std::string failed_readings_text(std::size_t count) {
    return whole(static_cast<long long>(count)) +
           (count == 1 ? " lectura fallida" : " lecturas fallidas");
}

std::string point_list_text(const std::set<int>& points) {
    // The set is sorted, so a point one above the last run extends it: {3, 7, 8, 9, 12} gives the
    // runs 3–3, 7–9 and 12–12, shown as "3, 7–9, 12".
    std::vector<std::pair<int, int>> runs;
    for (int p : points) {
        if (!runs.empty() && runs.back().second + 1 == p)
            runs.back().second = p;
        else
            runs.emplace_back(p, p);
    }
    constexpr std::size_t kShown = 6;
    std::string text;
    for (std::size_t k = 0; k < runs.size() && k < kShown; ++k) {
        if (!text.empty()) text += ", ";
        text += whole(runs[k].first);
        if (runs[k].second != runs[k].first) text += "–" + whole(runs[k].second);
    }
    // Past six runs the rest collapse into one ellipsis, however many there are.
    if (runs.size() > kShown) text += ", …";
    return text;
}

}  // namespace lumo
