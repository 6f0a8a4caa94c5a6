/*
 * Simulates the HP-IB library in memory for two instruments. Their readings come from one shared
 * sample, through a synthetic signal for each instrument, taken at the monochromator's position.
 * HpibOutputs with a query stores a pending reading and HpibEnter hands it out once, while
 * HpibClear and HpibReset drop pending readings. Every call, failed or not, is appended to calls_
 * through record. Before its own checks, a call can be made to fail with statuses queued through
 * the seams, which tests also use to fix readings and to read counts and the call log.
 */
#include "acquisition/hpib/simulated_hpib.h"

#include <algorithm>
#include <limits>

namespace lumo {

namespace {

using namespace hpib_status;

// Unlike the adapter, this does not limit dd to 0..30; only addresses present in instruments_ are
// accepted later.
bool is_on_bus(std::int32_t address) { return address >= 0 && address / 100 == kHpibSelectCode; }

// The message as the instrument takes it: the bus's line ends are not part of it.
std::string without_line_ends(std::string message) {
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n')) {
        message.pop_back();
    }
    return message;
}

HpibCallRecord entry_for(HpibCall call, std::int16_t handle, std::int32_t target) {
    HpibCallRecord entry;
    entry.call = call;
    entry.handle = handle;
    entry.target = target;
    return entry;
}

}  // namespace

const char* hpib_call_name(HpibCall call) {
    switch (call) {
        case HpibCall::Open:
            return "HpibOpen";
        case HpibCall::Reset:
            return "HpibReset";
        case HpibCall::Clear:
            return "HpibClear";
        case HpibCall::Outputs:
            return "HpibOutputs";
        case HpibCall::Enter:
            return "HpibEnter";
        case HpibCall::Close:
            return "HpibClose";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "Hpib?";
}

std::string HpibCallRecord::to_string() const {
    std::string out = hpib_call_name(call);
    switch (call) {
        case HpibCall::Open:
        case HpibCall::Reset:
        case HpibCall::Clear:
        case HpibCall::Enter:
            // Enter records its address, not the value read, so its log line is the same whatever
            // came back.
            return out + "(" + std::to_string(target) + ")";
        case HpibCall::Outputs:
            // The text is printed as recorded, without escaping, so quotes or line ends inside it
            // appear as they are.
            return out + "(" + std::to_string(target) + ",\"" + text + "\")";
        case HpibCall::Close:
            return out + "()";
    }
    return out;
}

SimulatedHpib::SimulatedHpib() : SimulatedHpib(Options{}) {}

SimulatedHpib::SimulatedHpib(Options options) {
    // A sample passed in the options is shared as given; otherwise a LinesSample is built from the
    // seed.
    std::shared_ptr<const Sample> sample =
        options.sample ? options.sample : std::make_shared<LinesSample>(options.seed);
    // One sample; each instrument has its own noise: the seed is mixed with its address.
    const auto add = [&](std::int32_t address, std::string setup, std::string query1,
                         std::string query2) {
        // For seed 5, an instrument at address 722 would get seed 727, so the instruments' noise
        // differs.
        Instrument instrument{
            SyntheticSignal(sample, options.seed + static_cast<std::uint32_t>(address))};
        instrument.setup = std::move(setup);
        instrument.queries = {std::move(query1), std::move(query2)};
        instruments_.emplace(address, std::move(instrument));
    };
    // The first instrument's setup message resets its reading count; the second has an empty
    // setup, so only its queries act on it.
    add(kHpibAddressBC, "MR;I4;W25", "?1", "?2");
    add(kHpibAddressLCK, "", "X1", "X2");
}

void SimulatedHpib::set_monochromator(const Monochromator* monochromator) {
    // A null monochromator falls back to the still_ member, so measure can dereference
    // monochromator_ after this call.
    monochromator_ = monochromator != nullptr ? monochromator : &still_;
}

// --- Library calls -------------------------------------------------------------

std::int16_t SimulatedHpib::HpibOpen(std::int32_t select_code, std::int16_t& handle) {
    // The handle stays 0 in the record unless one is given out.
    HpibCallRecord entry = entry_for(HpibCall::Open, 0, select_code);
    // An injected status comes before every real check, even a wrong select code.
    if (auto status = injected(HpibCall::Open)) {
        entry.status = *status;
        return record(entry);
    }
    if (select_code != kHpibSelectCode) {
        entry.status = kInvalidAddress;
        return record(entry);
    }
    if (open_handles_.size() >=
        static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
        entry.status = kCannotOpenCard;
        return record(entry);
    }
    // Handles are 1..32767, given out in turn, so that a closed handle is not
    // given out again soon and a stale one is refused.
    do {
        last_handle_ = last_handle_ == std::numeric_limits<std::int16_t>::max()
                           ? std::int16_t{1}
                           : static_cast<std::int16_t>(last_handle_ + 1);
    } while (open_handles_.count(last_handle_) != 0);
    open_handles_.insert(last_handle_);
    handle = last_handle_;
    entry.handle = last_handle_;
    return record(entry);
}

// The checks of a call on the whole interface, in their order: an injected
// failure, a handle that is not open, another select code; 0 when it may act.
std::int16_t SimulatedHpib::interface_status(HpibCall call, std::int16_t handle,
                                             std::int32_t select_code) {
    if (auto status = injected(call)) return *status;
    if (!is_open(handle)) return kInvalidHandle;
    if (select_code != kHpibSelectCode) return kInvalidAddress;
    return 0;
}

std::int16_t SimulatedHpib::HpibReset(std::int16_t handle, std::int32_t select_code) {
    HpibCallRecord entry = entry_for(HpibCall::Reset, handle, select_code);
    entry.status = interface_status(HpibCall::Reset, handle, select_code);
    // A reset zeroes the reading count and drops the pending reading of every instrument.
    if (entry.status == 0)
        for (auto& [address, instrument] : instruments_) reset_count(instrument);
    return record(entry);
}

std::int16_t SimulatedHpib::HpibClear(std::int16_t handle, std::int32_t target) {
    HpibCallRecord entry = entry_for(HpibCall::Clear, handle, target);
    // An instrument's own address is checked as if it were the select code, so only handle and
    // injection checks apply to it; any other target must be the select code and clears all
    // instruments, while an unknown 7dd address gets status 2.
    Instrument* one = instrument_at(target);
    entry.status =
        interface_status(HpibCall::Clear, handle, one != nullptr ? kHpibSelectCode : target);
    if (entry.status == 0 && one != nullptr) {
        one->pending.reset();
    } else if (entry.status == 0) {
        for (auto& [address, instrument] : instruments_) instrument.pending.reset();
    }
    return record(entry);
}

std::int16_t SimulatedHpib::HpibOutputs(std::int16_t handle, std::int32_t address,
                                        const std::string& text, std::int32_t length) {
    const bool length_fits = length >= 0 && static_cast<std::size_t>(length) <= text.size();
    HpibCallRecord entry = entry_for(HpibCall::Outputs, handle, address);
    // When length does not fit, the whole text is recorded, so the log shows what was passed.
    entry.text = length_fits ? text.substr(0, static_cast<std::size_t>(length)) : text;
    entry.length = length;
    // The injected status returns before the handle, address and length checks, and no pending
    // reading changes.
    if (auto status = injected(HpibCall::Outputs)) {
        entry.status = *status;
        return record(entry);
    }
    Instrument* instrument = instrument_at(address);
    if (!is_open(handle)) {
        entry.status = kInvalidHandle;
    } else if (instrument == nullptr) {
        entry.status = kInvalidAddress;
    } else if (!length_fits) {
        entry.status = kOutOfRange;
    } else {
        const std::string message = without_line_ends(entry.text);
        // The emptiness test keeps an empty message from matching an instrument that has no setup.
        if (!instrument->setup.empty() && message == instrument->setup) {
            reset_count(*instrument);
        } else if (message == instrument->queries[0]) {
            // A query replaces any reading not yet entered, so only the last query's answer can be
            // read.
            instrument->pending = measure(*instrument, 1);
        } else if (message == instrument->queries[1]) {
            instrument->pending = measure(*instrument, 2);
        } else {
            // An unknown message also discards a pending reading and comes back as status 3.
            instrument->pending.reset();
            entry.status = kOutOfRange;
        }
    }
    return record(entry);
}

std::int16_t SimulatedHpib::HpibEnter(std::int16_t handle, std::int32_t address, float& value) {
    HpibCallRecord entry = entry_for(HpibCall::Enter, handle, address);
    if (auto status = injected(HpibCall::Enter)) {
        entry.status = *status;
        return record(entry);
    }
    Instrument* instrument = instrument_at(address);
    if (!is_open(handle)) {
        entry.status = kInvalidHandle;
    } else if (instrument == nullptr) {
        entry.status = kInvalidAddress;
    } else if (!instrument->pending) {
        // Enter without a pending reading acts like an instrument that never answers.
        entry.status = kTimeout;
    } else {
        value = *instrument->pending;
        entry.value = value;
        // Each reading is handed out once; a second Enter without a new query times out.
        instrument->pending.reset();
    }
    return record(entry);
}

std::int16_t SimulatedHpib::HpibClose(std::int16_t handle) {
    // Close has no target, so it is recorded with 0.
    HpibCallRecord entry = entry_for(HpibCall::Close, handle, 0);
    if (auto status = injected(HpibCall::Close)) {
        entry.status = *status;
    } else if (!is_open(handle)) {
        entry.status = kInvalidHandle;
    } else {
        open_handles_.erase(handle);
    }
    return record(entry);
}

// --- Seams -----------------------------------------------------------------------

void SimulatedHpib::fail_next_call(std::int16_t status) { fail_any_.push_back(status); }

void SimulatedHpib::fail_next(HpibCall call, std::int16_t status) {
    // Statuses queued for one call kind are used in order, one per call of that kind.
    fail_next_[call].push_back(status);
}

// Stays in force for every call of that kind until clear_failures; a later fail_every for the same
// kind replaces it.
void SimulatedHpib::fail_every(HpibCall call, std::int16_t status) { fail_every_[call] = status; }

void SimulatedHpib::clear_failures() {
    fail_any_.clear();
    fail_next_.clear();
    fail_every_.clear();
}

void SimulatedHpib::fix_reading(std::int32_t address, int input, float value) {
    Instrument* instrument = instrument_at(address);
    // Unknown addresses and inputs other than 1 and 2 are ignored.
    if (instrument != nullptr && (input == 1 || input == 2)) {
        instrument->fixed[static_cast<std::size_t>(input - 1)] = value;
    }
}

void SimulatedHpib::release_reading(std::int32_t address, int input) {
    Instrument* instrument = instrument_at(address);
    if (instrument != nullptr && (input == 1 || input == 2)) {
        instrument->fixed[static_cast<std::size_t>(input - 1)].reset();
    }
}

std::vector<std::string> SimulatedHpib::call_log() const {
    std::vector<std::string> log;
    log.reserve(calls_.size());
    for (const HpibCallRecord& entry : calls_) log.push_back(entry.to_string());
    return log;
}

// count grows with each first-input query since the last setup message, reset or clear of its
// count, not with Enter calls; -1 marks an address with no instrument.
long long SimulatedHpib::readings_since_reset(std::int32_t address) const {
    auto found = instruments_.find(address);
    return found == instruments_.end() ? -1 : found->second.count;
}

const SyntheticSignal* SimulatedHpib::signal(std::int32_t address) const {
    auto found = instruments_.find(address);
    return found == instruments_.end() ? nullptr : &found->second.signal;
}

// --- Inside ----------------------------------------------------------------------

std::optional<std::int16_t> SimulatedHpib::injected(HpibCall call) {
    // The any-call queue comes first, then this kind's queue, then its standing failure: after
    // fail_next_call(4) and fail_every(Enter, 7), the next call of any kind gets 4 and every Enter
    // after it gets 7.
    if (!fail_any_.empty()) {
        const std::int16_t status = fail_any_.front();
        fail_any_.pop_front();
        return status;
    }
    if (auto queue = fail_next_.find(call); queue != fail_next_.end() && !queue->second.empty()) {
        const std::int16_t status = queue->second.front();
        queue->second.pop_front();
        return status;
    }
    if (auto every = fail_every_.find(call); every != fail_every_.end()) return every->second;
    return std::nullopt;
}

std::int16_t SimulatedHpib::record(HpibCallRecord entry) {
    calls_.push_back(std::move(entry));
    // Returning the stored status lets each call end with return record(entry).
    return calls_.back().status;
}

SimulatedHpib::Instrument* SimulatedHpib::instrument_at(std::int32_t address) {
    if (!is_on_bus(address)) return nullptr;
    auto found = instruments_.find(address);
    return found == instruments_.end() ? nullptr : &found->second;
}

float SimulatedHpib::measure(Instrument& instrument, int input) {
    // Only the first input counts, so queries 1 and 2 together add one to count, even when the
    // reading is fixed.
    if (input == 1) ++instrument.count;
    const auto& fixed = instrument.fixed[static_cast<std::size_t>(input - 1)];
    if (fixed) return *fixed;
    // The signal is read at the monochromator's position when the query is sent, not when Enter is
    // called.
    return static_cast<float>(instrument.signal.value(monochromator_->position(), input));
}

void SimulatedHpib::reset_count(Instrument& instrument) {
    instrument.count = 0;
    // Dropping pending means a reading queried before the reset can no longer be entered.
    instrument.pending.reset();
}

}  // namespace lumo
