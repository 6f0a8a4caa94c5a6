/*
 * Turns a scan's detector choice into calls on the HP-IB library or the card driver. prepare opens
 * and readies the HP-IB connection and keeps its handle and address. read takes each point's
 * readings through hpib_input or card_input, and close ends the connection. Any failed call sets
 * out_of_step_, so the next HP-IB reading first clears the instrument's address before querying.
 * When HpibOpen failed, every HP-IB reading taken while nothing is open returns that stored
 * failure.
 */
#include "acquisition/instrument_session.h"

#include "workspace/workspace.h"

namespace lumo {

namespace {

bool is_hpib(double detector) {
    return detector == kDetectorHpibBC || detector == kDetectorHpibLCK;
}

const char* query_text(double detector, int input) {
    if (detector == kDetectorHpibLCK) return input == 1 ? "X1" : "X2";
    return input == 1 ? "?1" : "?2";
}

}  // namespace

InstrumentSession::InstrumentSession(HpibLibrary& hpib, CardDriver& card, const Clock& clock)
    : hpib_(hpib), card_(card), clock_(clock) {}

PrepareAnswer InstrumentSession::prepare(double detector) {
    PrepareAnswer answer;
    if (!is_hpib(detector)) return answer;
    // Keeps the status of each call but only the first failed call and its status. Any failure
    // marks the session out of step, so the first reading clears the instrument before its query.
    const auto note = [&](const char* call, std::int16_t status) {
        answer.last_status = status;
        if (status == 0 || !answer.failed_call.empty()) return;
        answer.failed_call = call;
        answer.failed_status = status;
        out_of_step_ = true;
    };
    std::int16_t handle = 0;
    const std::int16_t opened = hpib_.HpibOpen(kHpibSelectCode, handle);
    note("HpibOpen", opened);
    if (opened != 0) {
        // No connection: every reading of this scan fails for the same reason.
        no_connection_ = hpib_failure(opened, hpib_.last_fault(), clock_.seconds());
        answer.no_reading = no_connection_;
        return answer;
    }
    open_ = true;
    handle_ = handle;
    answer.opened = true;
    answer.handle = handle;
    note("HpibReset", hpib_.HpibReset(handle_, kHpibSelectCode));
    // is_hpib has already limited the detector to the two HP-IB kinds, so anything other than
    // HPIB-BC here is HPIB-LCK.
    address_ = detector == kDetectorHpibBC ? kHpibAddressBC : kHpibAddressLCK;
    answer.address = address_;
    if (detector == kDetectorHpibBC) {
        // The instrument's own clear, addressed: nothing another device holds is touched.
        note("HpibClear", hpib_.HpibClear(handle_, address_));
        const std::string setup = "MR;I4;W25";
        note("HpibOutputs",
             hpib_.HpibOutputs(handle_, address_, setup, static_cast<std::int32_t>(setup.size())));
    }
    return answer;
}

Reading InstrumentSession::hpib_input(const PointRequest& request, int input,
                                      std::int16_t& status) {
    if (!open_) {
        // Reuses the failure stored by a prepare whose HpibOpen failed. Without one, a
        // card-not-open failure stands in. The time is stamped again so each reading carries its
        // own time.
        Reading r = no_connection_.value_or(
            hpib_failure(hpib_status::kCardNotOpen, HpibFault::None, clock_.seconds()));
        r.time_s = clock_.seconds();
        return r;
    }
    const auto failure = [&](std::int16_t s) {
        status = s;
        out_of_step_ = true;
        return hpib_failure(s, hpib_.last_fault(), clock_.seconds());
    };
    if (out_of_step_) {
        // If this clear fails too, out_of_step_ stays set and the next reading tries the clear
        // again before its query.
        status = hpib_.HpibClear(handle_, address_);
        if (status != 0) return failure(status);
        out_of_step_ = false;
    }
    const std::string query = query_text(request.detector, input);
    status = hpib_.HpibOutputs(handle_, address_, query, static_cast<std::int32_t>(query.size()));
    if (status != 0) return failure(status);
    float r = 0;
    status = hpib_.HpibEnter(handle_, address_, r);
    if (status != 0) return failure(status);
    Reading reading = reading_of(r, clock_.seconds());
    if (!reading.ok) out_of_step_ = true;  // an instrument's code for no number: cleared next
    return reading;
}

Reading InstrumentSession::card_input(const PointRequest& request, PointAnswer& answer) {
    float Lectura_Tarjeta = 0;
    ReadingRecord& p = answer.card_request;
    std::int32_t code = 0;
    {
        // The ScopedAddress lives only for the driver call; Lectura_Tarjeta is read after the
        // block ends.
        ScopedAddress address(card_, Lectura_Tarjeta);
        p.set_channel(request.channel);
        p.set_gain_code(request.gain_code);
        p.set_trigger_mode(request.trigger_mode);
        p.set_value_address(address.token());
        code = card_.DRV_AIVoltageIn(request.card_handle, p);
    }
    answer.card_code = code;
    if (code != 0) {
        card_.DRV_GetErrorMessage(code, answer.card_message);
        return card_failure(answer.card_message, clock_.seconds());
    }
    return reading_of(Lectura_Tarjeta, clock_.seconds());
}

PointAnswer InstrumentSession::read(const PointRequest& request) {
    PointAnswer answer;
    const double detector = request.detector;
    if (is_hpib(detector) && (request.mode == 1 || request.mode == 2)) {
        std::int16_t status = 0;
        // Mode 2 reads inputs 1 and 2 and mode 1 reads only input 1. Any other mode reads nothing,
        // and inputs stays 0.
        answer.inputs = request.mode == 2 ? 2 : 1;
        answer.input[0] = hpib_input(request, 1, status);
        if (answer.inputs == 2) {
            // A point whose input 1 failed has no ratio: input 2 is not asked for.
            answer.input[1] = answer.input[0].ok ? hpib_input(request, 2, status) : answer.input[0];
        }
        // If no connection is open, input 1 returned the stored failure without setting status,
        // which stays 0. hpib_status is then left empty.
        if (open_ || status != 0) answer.hpib_status = status;
    } else if (detector == kDetectorCard) {
        answer.inputs = 1;
        answer.input[0] = card_input(request, answer);
    } else if (detector == kDetectorPrueba) {
        answer.inputs = 1;
        answer.input[0] = reading_of(3.0f, clock_.seconds());
    }
    return answer;
}

std::optional<std::int16_t> InstrumentSession::close() {
    if (!open_) return std::nullopt;
    // open_ is cleared before HpibClose, so a second close returns nothing even if this one fails.
    open_ = false;
    return hpib_.HpibClose(handle_);
}

}  // namespace lumo
