// The instrument side of one scan: the calls on the HP-IB library and the card
// driver that prepare the detector, take each point's readings and close the
// connection at the end. It runs where the window's Worker runs instrument work (off
// the window's thread), one call after another in the order the scan asked, and hands
// back records (reading.h) that the scan stores on the window's thread. Nothing here
// touches the workspace or the window.
//
// It keeps the connection in step: after any failed reading the instrument in use is
// cleared (HpibClear of its address, which for an adapter also drains what is left on
// the line) before its next query, so a late answer is never taken as the answer to
// a later query. A preparation that could not open the interface leaves no
// connection, and every reading of the scan then fails for that reason.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "acquisition/card/card_driver.h"
#include "acquisition/card/card_records.h"
#include "acquisition/hpib/hpib.h"
#include "acquisition/reading.h"
#include "platform/services.h"

namespace lumo {

// What a point asks of the detector, fixed on the window's thread when it is asked.
struct PointRequest {
    double detector = 0;  // Tipo_Detector
    double mode = 1;      // Modo_Espectro
    // The card's reading record (the device chosen in frmDevSel).
    std::int32_t card_handle = 0;
    std::int16_t channel = 0, gain_code = 0, trigger_mode = 0;
};

struct PointAnswer {
    // The readings taken: 0 when the detector and mode read nothing, 1, or 2 (the
    // double mode's inputs 1 and 2).
    int inputs = 0;
    std::array<Reading, 2> input;
    std::optional<std::int16_t> hpib_status;  // the last HP-IB call's status
    std::optional<std::int32_t> card_code;    // DRV_AIVoltageIn's result
    std::string card_message;                 // the driver's text when it was not 0
    ReadingRecord card_request;               // the reading record handed to the driver
};

struct PrepareAnswer {
    bool opened = false;  // the interface is open for this scan
    std::int16_t handle = 0;
    std::int32_t address = 0;
    std::int16_t last_status = 0;       // of the last call made
    std::string failed_call;            // the first call that failed ("" when none)
    std::int16_t failed_status = 0;     // its status
    std::optional<Reading> no_reading;  // the readings' failure when nothing could be opened
};

class InstrumentSession {
  public:
    InstrumentSession(HpibLibrary& hpib, CardDriver& card, const Clock& clock);

    // Lanzar's preparation of an HP-IB detector: HpibOpen(7), HpibReset(7), and for
    // HPIB-BC the clear of its address and its set-up text "MR;I4;W25". Nothing for
    // the other detectors.
    PrepareAnswer prepare(double detector);
    // The readings of one point.
    PointAnswer read(const PointRequest& request);
    // HpibClose of the connection that prepare opened; nothing when none is open.
    std::optional<std::int16_t> close();

  private:
    Reading hpib_input(const PointRequest& request, int input, std::int16_t& status);
    Reading card_input(const PointRequest& request, PointAnswer& answer);

    HpibLibrary& hpib_;
    CardDriver& card_;
    const Clock& clock_;
    bool open_ = false;
    std::int16_t handle_ = 0;
    std::int32_t address_ = 0;
    std::optional<Reading> no_connection_;
    bool out_of_step_ = false;
};

}  // namespace lumo
