// Libraries loaded on first use: what a load that failed says, by the library's label.

#include "platform/foundation/LibraryLoader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The loader's callback fills this table. The pointer takes its type from the declared strlen and
// stays null until resolve() gives it an address.
struct TextFunctions {
    decltype(&std::strlen) length = nullptr;
};

TEST(LibraryLoaderTest, AFailedLoadNamesTheLibraryAndWhatWasMissing) {
    struct Case {
        const char* file;
        const char* function;
        std::string failureStart;  // empty: the load succeeds
    };
    const Case cases[] = {
        {"libc.so.6", "strlen", ""},
        {"libc.so.6", "qv_no_such_function", "the C library lacks qv_no_such_function"},
        {"libqv-no-such-library.so.1", "strlen", "the C library cannot be loaded: libqv-no-such-library.so.1"},
    };
    for (const auto& c : cases) {
        const auto loaded = fnd::loadLibrary<TextFunctions>(
            c.file, "the C library", [&c](fnd::LibraryLoader& loader, void* library, TextFunctions& functions) {
                loader.resolve(library, c.function, functions.length);
            });
        std::string reason;
        EXPECT_EQ(loaded.succeeded(reason), c.failureStart.empty()) << c.file << " " << c.function;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with check. An empty failureStart matches there too, whatever the reason says.
        EXPECT_EQ(reason.rfind(c.failureStart, 0), 0u) << reason;
        // The pointer is called only in the row that loaded, as the failing rows leave nothing to
        // call.
        if (c.failureStart.empty()) EXPECT_EQ(loaded.functions.length("four"), 4u);
    }
}

}  // namespace
