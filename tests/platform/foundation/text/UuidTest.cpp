/*
 * Checks that generated identifiers are upper-case version 4 UUIDs and that two calls give
 * different ones.
 */
#include "platform/foundation/regex/Regex.h"
#include "platform/foundation/text/Uuid.h"
#include "tests/support/TestEnvironment.h"

TEST(UuidTest, CanonicalUpperCaseVersion4) {
    const std::string a = fnd::makeUuidString();
    const std::string b = fnd::makeUuidString();
    // The fixed 4 is the version digit, and [89AB] are the digits whose top bits are 10, the
    // variant.
    const char* shape = "[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}";
    EXPECT_TRUE(fnd::regexMatchesWhole(a, shape)) << a;
    EXPECT_TRUE(fnd::regexMatchesWhole(b, shape)) << b;
    EXPECT_NE(a, b);
}
