// Reading a push payload file: a JSON object, nested no deeper than the JSON reader allows.
#include "program/PushPayload.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonText.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// An object holding `depth` levels of objects and arrays in all: {"a":[[...]]}.
std::string nested(int depth) { return "{\"a\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}"; }

}  // namespace

// Runs one table of payload texts through readPushPayload, with cases on both sides of the depth
// limit. nested(n) makes one object and n-1 arrays, so nested(3) is {"a":[[]]}; the text at the
// limit is read and the one a single level deeper is refused.
TEST(PushPayloadTest, AnObjectIsReadAndAnythingElseRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::string text;
        bool read;
        const char* reason;  // in the error when refused
    } cases[] = {
        {"an alert push", R"({"aps":{"alert":"进球"},"module_name":"news"})", true, ""},
        {"nested to the limit", nested(fnd::kMaxJsonDepth), true, ""},
        {"nested past the limit", nested(fnd::kMaxJsonDepth + 1), false, "nested deeper than 512"},
        {"nested far past it", nested(200'000), false, "nested deeper than 512"},
        {"an array", "[1]", false, "is not a JSON object"},
        {"broken text", "{\"a\":", false, "is not a JSON object"},
        {"an empty file", "", false, "is not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = qvtest::appHome() / "push.json";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the read. Truncating keeps a longer earlier case from leaving its tail behind a shorter
        // one.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        // Declared inside the loop, so an empty error after a good read owes nothing to an earlier
        // case.
        std::string error;
        const auto payload = readPushPayload(path, error);
        EXPECT_EQ(payload.has_value(), c.read);
        if (c.read) {
            EXPECT_TRUE(payload->is_object());
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    // A file that cannot be opened has its own reason, apart from the one for broken text.
    std::string error;
    EXPECT_FALSE(readPushPayload(qvtest::appHome() / "missing.json", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}
