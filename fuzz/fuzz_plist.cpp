// Property lists: stored files (settings, caches) may be damaged or planted.
#include "platform/foundation/Json.h"
#include "platform/foundation/files/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Parses the input as a property list and, when the value passes the property list check, writes
// it back as XML, so that the writer meets whatever shapes the parser can produce.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto value = fnd::PropertyList::parse(bytes)) {
        if (fnd::PropertyList::isPropertyList(*value)) {
            (void)fnd::PropertyList::serialize(*value, fnd::PropertyListFormat::xml);
        }
    }
    return 0;
}
