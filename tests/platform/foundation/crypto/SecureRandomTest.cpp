/*
 * Checks the length and range of the random helpers and, by repeated drawing, that no value below
 * a small bound is left out.
 */
#include "platform/foundation/crypto/SecureRandom.h"
#include "tests/support/TestEnvironment.h"

#include <set>

TEST(SecureRandomTest, BytesOfTheAskedLength) {
    EXPECT_EQ(fnd::secureRandomBytes(0), "");
    const std::string a = fnd::secureRandomBytes(32);
    const std::string b = fnd::secureRandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
}

TEST(SecureRandomTest, UniformDrawsStayBelowTheBoundAndReachEveryValue) {
    // No unsigned value lies below 0, so a bound of 0 is answered with 0 as well.
    EXPECT_EQ(fnd::secureRandomUniform(0), 0u);
    EXPECT_EQ(fnd::secureRandomUniform(1), 0u);
    for (const std::uint32_t bound : {2u, 9u, 26u}) {
        std::set<std::uint32_t> seen;
        // With 26 values, the chance that a given one is missed in 2000 draws is (25/26)^2000,
        // about e^-78.
        for (int i = 0; i < 2000; ++i) {
            const std::uint32_t value = fnd::secureRandomUniform(bound);
            ASSERT_LT(value, bound);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), bound);
    }
    EXPECT_LT(fnd::secureRandomUniform(0xFFFFFFFFu), 0xFFFFFFFFu);
}
