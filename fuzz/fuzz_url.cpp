// URLs come from servers, pages and other users: parsing and resolving must hold for any text.
#include "platform/foundation/net/Url.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Parses the first line of the input as a URL, resolves the rest against it and parses the result
// again, then resolves the whole input against a fixed base with path, query and fragment.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto split = text.find('\n');
    // Without a newline `split` is npos, and the whole text is the first line.
    const std::string_view first = text.substr(0, split);
    if (const auto url = fnd::Url::parse(first)) {
        (void)url->absoluteString();
        if (split != std::string_view::npos) {
            if (const auto resolved = fnd::Url::resolve(text.substr(split + 1), *url)) {
                (void)fnd::Url::parse(resolved->absoluteString());
            }
        }
    }
    if (const auto base = fnd::Url::parse("http://www.qv.quorvex.test/news/a/b.html?x=1#top")) {
        (void)fnd::Url::resolve(text, *base);
    }
    return 0;
}
