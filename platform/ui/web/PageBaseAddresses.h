#pragma once

// Addresses of pictures and links that stand before a page's first <base href>. litehtml asks for
// pictures by their written address only and resolves them, and the page resolves links, against
// the page's base once the whole page is read; an address written before the first base belongs
// to the page's own address instead, so it is written out in full before litehtml reads the page.
#include "platform/foundation/net/Url.h"

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// `html` with each relative `src` of an <img> and `href` of an <a> that comes before the first
// <base> with an href (in document order) replaced by that address resolved against
// `documentURL`; none when the page has no such base or nothing before it to resolve.
// References to a fragment of the page ("#top") stay as written.
std::optional<std::string> withAddressesBeforeBaseResolved(std::string_view html, const fnd::Url& documentURL);

}  // namespace ui
