/*
 * Maps the letters X, Y and Z onto bundles of references to the workspace's register fields, and
 * builds copying, range checks, range taking and file bytes on that one mapping. A Register holds
 * references, so writing through it changes the workspace directly. Copies check the point count
 * before touching either side.
 */
#include "operations/registers.h"

#include <stdexcept>
#include <utility>

#include "files/number_text.h"
#include "files/records.h"
#include "files/run_error.h"
#include "operations/asc_workspace.h"
#include "operations/own_range.h"

namespace lumo {

namespace {

// Points 1..Num_Puntos must lie in the tables; checked before a copy starts, so that a
// failing copy leaves both sides as they were.
void check_point_count(const Workspace& ws) {
    // A count that is not a number passes this check, and the copy loops then run zero times.
    if (ws.Num_Puntos > kMaxPuntos) throw RunError(9);
}

void check_filled(const ConstRegister& reg) {
    // An empty start marks a register never copied into. Callers check register_filled first;
    // otherwise this throws a std::logic_error.
    if (!reg.lon1) throw std::logic_error("register never filled");
}

}  // namespace

Register register_of(Workspace& ws, char r) {
    switch (r) {
        case 'X':
            return {ws.RegistroX, ws.Lon1_RegX, ws.Lon2_RegX};
        case 'Y':
            return {ws.RegistroY, ws.Lon1_RegY, ws.Lon2_RegY};
        case 'Z':
            return {ws.RegistroZ, ws.Lon1_RegZ, ws.Lon2_RegZ};
        default:
            throw std::invalid_argument(std::string("no register ") + r);
    }
}

ConstRegister register_of(const Workspace& ws, char r) {
    // The non-const mapping is reused, and its fields are handed back only as const references.
    const Register reg = register_of(const_cast<Workspace&>(ws), r);
    return {reg.values, reg.lon1, reg.lon2};
}

bool register_filled(const Workspace& ws, char r) { return register_of(ws, r).lon1.has_value(); }

bool range_matches(double lon1, double lon2, const std::optional<double>& reg_lon1,
                   float reg_lon2) {
    // A register that was never filled never matches, whatever the range.
    return reg_lon1 && lon1 == *reg_lon1 && lon2 == static_cast<double>(reg_lon2);
}

bool range_matches(const Workspace& ws, char r) {
    const ConstRegister reg = register_of(ws, r);
    const SpectrumRange own = spectrum_range(ws);  // not a zoomed window
    return range_matches(own.lon1, own.lon2, reg.lon1, reg.lon2);
}

void copy_into_register(Workspace& ws, char r) {
    check_point_count(ws);
    const SpectrumRange own = spectrum_range(ws);  // not a zoomed window
    // Narrowed before the register is touched, so a RunError 6 from to_float leaves the register
    // as it was.
    const float end = to_float(own.lon2);
    Register reg = register_of(ws, r);
    reg.lon1 = own.lon1;
    reg.lon2 = end;
    // Compares the int with the double count, so a fractional count such as 500.7 copies points
    // 1..500.
    for (int i = 1; i <= ws.Num_Puntos; ++i) reg.values(i) = ws.Espectro(i);
}

void copy_from_register(Workspace& ws, char r) {
    check_point_count(ws);
    const ConstRegister reg = register_of(std::as_const(ws), r);
    // Only the values change. The screen's range stays as it is, and take_register_range sets it
    // separately.
    for (int i = 1; i <= ws.Num_Puntos; ++i) ws.Espectro(i) = reg.values(i);
}

void take_register_range(Workspace& ws, char r) {
    const ConstRegister reg = register_of(std::as_const(ws), r);
    check_filled(reg);
    ws.Lon1 = *reg.lon1;
    // Widening the float back to double is exact, so range_matches holds right after this call.
    ws.Lon2 = static_cast<double>(reg.lon2);
}

std::string register_file_bytes(const Workspace& ws, char r) {
    const ConstRegister reg = register_of(ws, r);
    check_filled(reg);
    RecordWriter out;
    // The count comes from the workspace, because the register stores none.
    out.number(ws.Num_Puntos).end_record();
    out.number(*reg.lon1).end_record();
    out.number(reg.lon2).end_record();
    write_intensities(out, ws.Num_Puntos, reg.values);
    return out.bytes();
}

}  // namespace lumo
