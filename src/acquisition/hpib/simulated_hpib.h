// A simulated HP-IB bus with the laboratory's two instruments, so that every
// scan with an HP-IB detector runs on a machine without the interface card, and
// tests can see each call the scan made and make any call fail.
//
// The bus answers at select code 7 only. On it:
//
//   716 "HPIB-BC"   set-up text "MR;I4;W25"; queries "?1" (input 1), "?2" (input 2)
//   723 "HPIB-LCK"  queries "X1" (input 1), "X2" (input 2)
//
// A query makes the instrument measure; the next HpibEnter on its address
// returns that measurement (a second query before the HpibEnter replaces it).
// Trailing carriage returns and line feeds of a message are ignored, as the
// instruments ignore the bus's line ends.
//
// The readings: both instruments look at the same sample (samples.h, "lineas"
// from the bus's seed unless another one is given) through the monochromator
// (monochromator.h): a query measures the sample where the monochromator stands at
// that instant, input 1 with the instrument's own noise (seeded from the bus's
// seed and the instrument's address), input 2 the sample's smooth reference. With
// no monochromator attached the instruments see a monochromator that stands still
// at the start of its sweep. The bus counts the readings of input 1 since the last
// HpibReset (or, for HPIB-BC, its set-up text), for tests to see; the count does
// not change what is read. HpibClear and the set-up text make the instruments drop
// any answer they were holding: HpibClear of the select code 7 every instrument,
// HpibClear of an address 7dd that instrument only.
//
// Statuses (every call checks in this order, and changes nothing when it fails):
//   1. a failure injected by a test: the injected status;
//   2. a handle that HpibOpen did not give out, or that was closed since:
//      13 " Invalid handle for this ISC " (never 11; HpibOpen has no handle);
//   3. a select code other than 7 (HpibClear: other than 7 or an instrument's
//      address), or an address whose select code is not 7 or whose device has no
//      instrument: 2 " Invalid select code or device address ";
//   4. HpibOutputs with a length below 0 or above the text's size:
//      3 " Value out of range ";
//   5. HpibOutputs of a text that the instrument does not understand: also
//      3 " Value out of range " (the instrument refuses a value outside its
//      command set) and the instrument drops any answer it was holding;
//   6. HpibEnter with no query pending: 4 " Timeout ".
// HpibOpen may be called again while a handle is open (the scan does so when it
// is started twice); each call gives a new handle, and open_handle_count() shows
// the handles left open.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/hpib/hpib.h"
#include "acquisition/monochromator.h"
#include "acquisition/samples.h"
#include "acquisition/synthetic_signal.h"

namespace lumo {

enum class HpibCall { Open, Reset, Clear, Outputs, Enter, Close };

// The library's name of a call: "HpibOpen", "HpibReset" ...
const char* hpib_call_name(HpibCall call);

// One call as the simulated bus received it.
struct HpibCallRecord {
    HpibCall call = HpibCall::Open;
    std::int16_t handle = 0;  // the handle passed; for HpibOpen the one given out (0 if none)
    std::int32_t target = 0;  // select code (Open, Reset, Clear), address (Clear of one
                              // instrument, Outputs, Enter)
    std::string text;         // HpibOutputs: the characters sent (all of `text` when the
                              // length is out of range)
    std::int32_t length = 0;  // HpibOutputs: the length argument
    float value = 0;          // HpibEnter: the value returned (when the status is 0)
    std::int16_t status = 0;  // the status returned

    // The call in the log's form: "HpibOpen(7)", "HpibReset(7)", "HpibClear(7)",
    // "HpibClear(716)",
    // "HpibOutputs(716,\"?1\")", "HpibEnter(716)", "HpibClose()". Handles are left
    // out, so that a log reads the same whatever handle numbers were given.
    std::string to_string() const;
};

class SimulatedHpib : public HpibLibrary {
  public:
    struct Options {
        std::uint32_t seed = 1;
        std::shared_ptr<const Sample> sample = nullptr;  // none: "lineas" from the seed
    };

    SimulatedHpib();
    explicit SimulatedHpib(Options options);

    std::int16_t HpibOpen(std::int32_t select_code, std::int16_t& handle) override;
    std::int16_t HpibReset(std::int16_t handle, std::int32_t select_code) override;
    std::int16_t HpibClear(std::int16_t handle, std::int32_t target) override;
    std::int16_t HpibOutputs(std::int16_t handle, std::int32_t address, const std::string& text,
                             std::int32_t length) override;
    std::int16_t HpibEnter(std::int16_t handle, std::int32_t address, float& value) override;
    std::int16_t HpibClose(std::int16_t handle) override;

    // The monochromator the instruments look through; nullptr: one that stands
    // still at the start of its sweep. It must outlive the bus or be detached.
    void set_monochromator(const Monochromator* monochromator);

    // --- Seams for tests -------------------------------------------------------

    // The next call, whatever its kind, returns `status` and does nothing.
    void fail_next_call(std::int16_t status);
    // The next call of this kind returns `status` and does nothing (queued: two
    // calls of fail_next fail the next two calls of the kind).
    void fail_next(HpibCall call, std::int16_t status);
    // Every call of this kind returns `status` and does nothing, until
    // clear_failures().
    void fail_every(HpibCall call, std::int16_t status);
    void clear_failures();

    // From now on every reading of `input` (1 or 2) of the instrument at
    // `address` is exactly `value`; for instance 0 on input 2, the reference of
    // the double mode. The sweep count goes on as usual. Other inputs and
    // addresses are ignored.
    void fix_reading(std::int32_t address, int input, float value);
    // Back to the simulated signal.
    void release_reading(std::int32_t address, int input);

    // --- What happened ----------------------------------------------------------

    const std::vector<HpibCallRecord>& calls() const { return calls_; }
    std::vector<std::string> call_log() const;  // calls() in their log form
    void clear_log() { calls_.clear(); }

    int open_handle_count() const { return static_cast<int>(open_handles_.size()); }
    bool is_open(std::int16_t handle) const { return open_handles_.count(handle) != 0; }

    // Readings of input 1 taken by the instrument since its count was last reset
    // (-1 when no instrument answers at `address`).
    long long readings_since_reset(std::int32_t address) const;

    // The instrument's signal, to compare readings with the clean curve (nullptr
    // when no instrument answers at `address`); it is read at the monochromator's
    // position().
    const SyntheticSignal* signal(std::int32_t address) const;

  private:
    struct Instrument {
        explicit Instrument(SyntheticSignal made) : signal(std::move(made)) {}

        std::string setup;                   // empty: the instrument has no set-up text
        std::array<std::string, 2> queries;  // query texts of inputs 1 and 2
        SyntheticSignal signal;
        long long count = 0;  // readings of input 1 since the last reset
        std::optional<float> pending;
        std::array<std::optional<float>, 2> fixed;
    };

    std::optional<std::int16_t> injected(HpibCall call);
    std::int16_t interface_status(HpibCall call, std::int16_t handle, std::int32_t select_code);
    std::int16_t record(HpibCallRecord entry);
    Instrument* instrument_at(std::int32_t address);
    float measure(Instrument& instrument, int input);
    void reset_count(Instrument& instrument);

    FixedMonochromator still_;
    const Monochromator* monochromator_ = &still_;
    std::map<std::int32_t, Instrument> instruments_;  // by address
    std::set<std::int16_t> open_handles_;
    std::int16_t last_handle_ = 0;

    std::deque<std::int16_t> fail_any_;
    std::map<HpibCall, std::deque<std::int16_t>> fail_next_;
    std::map<HpibCall, std::int16_t> fail_every_;

    std::vector<HpibCallRecord> calls_;
};

}  // namespace lumo
