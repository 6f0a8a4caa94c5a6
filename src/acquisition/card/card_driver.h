// The analog-input card driver, as the card dialog and the scan see it.
//
// The card dialog lists the installed devices and the modules of a device, opens
// one, reads its features and its analog-input configuration, and sets the
// channel and the range; the scan then takes one voltage per tick. CardDriver is
// the driver's calling surface for that road. Every call returns the driver's
// 32-bit result, 0 for success and otherwise an error code whose text
// DRV_GetErrorMessage gives; only DRV_GetErrorMessage and DRV_GetAddress return
// no result. On an error a call writes nothing: its output arguments and buffers
// keep what they held. Nothing here throws.
//
// Addresses. The driver's records carry 32-bit addresses (the list to fill, the
// buffer of a request, the float that receives a voltage), and a pointer of this
// 64-bit program does not fit in them. So DRV_GetAddress registers a variable
// and its size in the driver's table and returns a 32-bit token for it; every
// call that takes an address looks the token up there and never writes beyond the
// registered size (an unknown token, or a buffer too small for what the call
// writes, is an error code of the driver). A token stays valid until it is
// forgotten; the variable must outlive it. Registering the same variable with
// the same size again returns the same token, and each registration is undone by
// one forget_address; ScopedAddress does that at the end of a scope, for buffers
// that live for one step of the dialog or one tick of the scan.
//
// Back ends: SimulatedCardDriver (simulated_card.h), the default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "acquisition/card/card_records.h"

namespace lumo {

// Length of the text buffer of DRV_GetErrorMessage.
inline constexpr std::size_t kCardMessageLength = 80;

class CardDriver {
  public:
    virtual ~CardDriver() = default;

    // Writes the installed devices, at most `max_entries` device records, into
    // the list at `list_address`; `written` receives how many were written.
    virtual std::int32_t DRV_DeviceGetList(std::uint32_t list_address, std::int16_t max_entries,
                                           std::int16_t& written) = 0;

    // `count` receives the number of installed devices.
    virtual std::int32_t DRV_DeviceGetNumOfList(std::int16_t& count) = 0;

    // Writes the modules of the device `device_number`, at most `max_entries`
    // device records, into the list at `list_address`; `written` receives how many.
    virtual std::int32_t DRV_DeviceGetSubList(std::uint32_t device_number,
                                              std::uint32_t list_address, std::int16_t max_entries,
                                              std::int16_t& written) = 0;

    // Opens a device or a module by its device number; `handle` receives the
    // handle that the later calls take.
    virtual std::int32_t DRV_DeviceOpen(std::uint32_t device_number, std::int32_t& handle) = 0;

    // Closes the device of `handle`.
    virtual std::int32_t DRV_DeviceClose(std::int32_t& handle) = 0;

    // Fills the features record (FeaturesRecord) at the request's buffer address.
    virtual std::int32_t DRV_DeviceGetFeatures(std::int32_t handle, RequestRecord& request) = 0;

    // Fills the analog-input configuration record (AIConfigRecord) at the
    // request's buffer address.
    virtual std::int32_t DRV_AIGetConfig(std::int32_t handle, RequestRecord& request) = 0;

    // Sets the record's channel to the record's gain code.
    virtual std::int32_t DRV_AIConfig(std::int32_t handle, const ChannelRecord& channel) = 0;

    // Reads one voltage as the reading record says and writes it, as a 32-bit
    // float, to the record's value address.
    virtual std::int32_t DRV_AIVoltageIn(std::int32_t handle, const ReadingRecord& reading) = 0;

    // `buffer80` receives the text of the error code, padded with blanks to
    // exactly 80 characters.
    virtual void DRV_GetErrorMessage(std::int32_t code, std::string& buffer80) = 0;

    // Registers `size` bytes at `variable` and returns their 32-bit token; a null
    // variable or a size of 0 gives the token 0, which no call accepts.
    virtual std::uint32_t DRV_GetAddress(void* variable, std::size_t size) = 0;

    // The same for a whole variable: DRV_GetAddress(Lectura_Tarjeta),
    // DRV_GetAddress(Lista_Tarjetas), DRV_GetAddress(Caracteristicas_Tarjeta).
    template <class T>
    requires(std::is_trivially_copyable_v<T> && !std::is_const_v<T> &&
             !std::is_pointer_v<T>) std::uint32_t DRV_GetAddress(T& variable) {
        return DRV_GetAddress(static_cast<void*>(&variable), sizeof(T));
    }

    // Undoes one registration of the token; the token is refused once every
    // registration of it is undone. An unknown token is ignored.
    virtual void forget_address(std::uint32_t token) = 0;
};

// A registration that ends with its scope:
//     float Lectura_Tarjeta = 0;
//     ScopedAddress address(driver, Lectura_Tarjeta);
//     Peticion_Lectura.set_value_address(address.token());
class ScopedAddress {
  public:
    ScopedAddress(CardDriver& driver, void* variable, std::size_t size)
        : driver_(&driver), token_(driver.DRV_GetAddress(variable, size)) {}
    template <class T>
    ScopedAddress(CardDriver& driver, T& variable)
        : driver_(&driver), token_(driver.DRV_GetAddress(variable)) {}
    ~ScopedAddress() { release(); }

    ScopedAddress(const ScopedAddress&) = delete;
    ScopedAddress& operator=(const ScopedAddress&) = delete;
    ScopedAddress(ScopedAddress&& other) noexcept : driver_(other.driver_), token_(other.token_) {
        other.token_ = 0;
    }
    ScopedAddress& operator=(ScopedAddress&& other) noexcept {
        if (this != &other) {
            release();
            driver_ = other.driver_;
            token_ = other.token_;
            other.token_ = 0;
        }
        return *this;
    }

    std::uint32_t token() const { return token_; }

  private:
    void release() {
        if (token_ != 0) driver_->forget_address(token_);
        token_ = 0;
    }

    CardDriver* driver_;
    std::uint32_t token_;
};

}  // namespace lumo
