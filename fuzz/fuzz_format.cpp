// Format strings: whatever the format text holds, formatting stays within its arguments.
#include "platform/foundation/format/StringWithFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view format(reinterpret_cast<const char*>(data), size);
    (void)fnd::stringWithFormat(format);
    (void)fnd::stringWithFormat(format, std::string("主队"), 12, 3.5);
    (void)fnd::stringWithFormat(format, 9223372036854775807LL, -1, std::string("客队 %@"), 0.0);
    return 0;
}
