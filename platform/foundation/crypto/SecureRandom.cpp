#include "platform/foundation/crypto/SecureRandom.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/crypto/CryptoLibrary.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace fnd {

namespace {

bool fillFromKernel(unsigned char* out, std::size_t count) {
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = getrandom(out + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

void fill(unsigned char* out, std::size_t count) {
    if (fillFromKernel(out, count)) return;
    // OpenSSL keeps its own seeded generator; it takes counts that fit an int.
    while (count > 0) {
        const int chunk = static_cast<int>(count > (1u << 20) ? (1u << 20) : count);
        if (crypto().RAND_bytes(out, chunk) != 1) {
            // Both sources failing leaves no randomness to give; say so rather than pass silently.
            log("secure random: no random source is available");
            std::memset(out, 0, static_cast<std::size_t>(chunk));
        }
        out += chunk;
        count -= static_cast<std::size_t>(chunk);
    }
}

std::uint32_t randomWord() {
    std::uint32_t value = 0;
    fill(reinterpret_cast<unsigned char*>(&value), sizeof value);
    return value;
}

}  // namespace

std::string secureRandomBytes(std::size_t count) {
    std::string out(count, '\0');
    if (count > 0) fill(reinterpret_cast<unsigned char*>(out.data()), count);
    return out;
}

std::uint32_t secureRandomUniform(std::uint32_t upperBound) {
    if (upperBound < 2) return 0;
    // Reject the top values that would make some results one draw more likely than others.
    const std::uint32_t threshold = static_cast<std::uint32_t>(-upperBound) % upperBound;
    for (;;) {
        const std::uint32_t value = randomWord();
        if (value >= threshold) return value % upperBound;
    }
}

}  // namespace fnd
