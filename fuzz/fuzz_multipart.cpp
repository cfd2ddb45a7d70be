// Multipart bodies as the loopback test servers read them from the client.
#include "tests/support/net/MultipartReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\n');
    if (split == std::string::npos) return 0;
    if (const auto boundary = qvtest::multipartBoundary(input.substr(0, split))) {
        (void)qvtest::readMultipart(input.substr(split + 1), *boundary);
    }
    return 0;
}
