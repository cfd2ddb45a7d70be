#pragma once

#include "core/DateFormatter.h"
#include "platform/foundation/Json.h"

#include <cstdint>
#include <memory>
#include <string>

// A model built from one server reply, with the paging counters of the APIs' list replies.
// Subclasses read their own keys in their init hook and list their own properties for
// description().
class BaseModel {
public:
    virtual ~BaseModel() = default;

    static std::shared_ptr<BaseModel> create(const fnd::Json& result);

    // The servers' time-stamp form, "yyyy-MM-dd HH:mm:ss", in the device's time zone; a new
    // formatter on every call.
    static DateFormatter getDateFormatter();

    // The printable dictionary of the properties the object's own class declares (none
    // values left out).
    std::string description() const;

    std::uint64_t total = 0;
    std::uint64_t per_page = 0;
    std::uint64_t current_page = 0;
    std::uint64_t page_max = 0;

protected:
    BaseModel() = default;
    // The base ignores the reply.
    virtual void initWithResult(const fnd::Json& /*result*/) {}
    // The properties of the object's own class, name to value (null for none).
    virtual fnd::Json ownProperties() const;
};
