// The HP-IB interface library, as the scan sees it.
//
// The laboratory's detectors "HPIB-BC" (address 716) and "HPIB-LCK" (address 723)
// hang on the HP-IB interface with select code 7; an address 7dd names device dd
// on that interface. The scan opens the interface, resets it (and clears it for
// HPIB-BC), sends the instrument its set-up text, then for every reading sends a
// query text and reads the answer as one number, and closes the interface at the
// end of the scan.
//
// HpibLibrary is that library's calling surface. Every call returns the library's
// 16-bit status (0 = no error; the texts are those of Texto_Estado_HPIB). The scan
// stores each status and carries on, so an implementation never throws: whatever
// goes wrong is a status.
//
// Texts travel as 8-bit characters: `text` holds the bytes of the message and
// `length` says how many of them, from the first, are sent (the instrument
// commands are plain ASCII, so bytes and characters are the same).
//
// Back ends: SimulatedHpib (simulated_hpib.h), the default, which runs without
// any hardware, and PrologixHpib (prologix_hpib.h), a GPIB adapter.
#pragma once

#include <cstdint>
#include <string>

namespace lumo {

// The interface select code of the laboratory's bus and its two instruments.
inline constexpr std::int32_t kHpibSelectCode = 7;
inline constexpr std::int32_t kHpibAddressBC = 716;   // "HPIB-BC"
inline constexpr std::int32_t kHpibAddressLCK = 723;  // "HPIB-LCK"

// The library's statuses, by name.
namespace hpib_status {
inline constexpr std::int16_t kNoError = 0;
inline constexpr std::int16_t kUnknownError = 1;
inline constexpr std::int16_t kInvalidAddress = 2;  // select code or device address
inline constexpr std::int16_t kOutOfRange = 3;
inline constexpr std::int16_t kTimeout = 4;
inline constexpr std::int16_t kNotController = 5;
inline constexpr std::int16_t kPassControlNotPermitted = 6;
inline constexpr std::int16_t kInvalidNumber = 7;
inline constexpr std::int16_t kImproperAddressing = 8;
inline constexpr std::int16_t kFileIOError = 9;
inline constexpr std::int16_t kCannotOpenCard = 10;
inline constexpr std::int16_t kCardNotOpen = 11;
inline constexpr std::int16_t kCannotCloseCard = 12;
inline constexpr std::int16_t kInvalidHandle = 13;  // invalid handle for this select code
}  // namespace hpib_status

// What a back end knows of its last call's failure beyond the status: lines that the
// instrument sent without being asked (the call did not take place), or an answer that
// is not one whole number (status 7).
enum class HpibFault { None, Unasked, NotANumber };

class HpibLibrary {
  public:
    virtual ~HpibLibrary() = default;

    // Opens the interface with this select code; `handle` receives the handle that
    // the other calls take. On a non-zero status `handle` is left as it was.
    virtual std::int16_t HpibOpen(std::int32_t select_code, std::int16_t& handle) = 0;

    // Resets the interface (and every instrument on it).
    virtual std::int16_t HpibReset(std::int16_t handle, std::int32_t select_code) = 0;

    // Clears the interface (`target` the select code 7: every instrument on it) or one
    // instrument (`target` its address 7dd, the selected device clear): the instruments
    // cleared drop any answer they were holding, and the connection to them is back in
    // step, with nothing left over from an earlier answer.
    virtual std::int16_t HpibClear(std::int16_t handle, std::int32_t target) = 0;

    // Sends the first `length` characters of `text` to the instrument at `address`
    // as one message.
    virtual std::int16_t HpibOutputs(std::int16_t handle, std::int32_t address,
                                     const std::string& text, std::int32_t length) = 0;

    // Reads one number from the instrument at `address` into `value`. On a
    // non-zero status `value` is left as it was.
    virtual std::int16_t HpibEnter(std::int16_t handle, std::int32_t address, float& value) = 0;

    // Closes the connection opened by HpibOpen.
    virtual std::int16_t HpibClose(std::int16_t handle) = 0;

    // The fault of the last call, when the back end knows more than its status.
    virtual HpibFault last_fault() const { return HpibFault::None; }
};

// The text of a library status: " No error " for 0 and so on up to 13, " What? "
// for any other status. The blanks at both ends belong to the texts.
std::string Texto_Estado_HPIB(std::int16_t status);

}  // namespace lumo
