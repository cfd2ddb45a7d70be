#pragma once

#include "platform/foundation/JsonFwd.h"

#include <optional>
#include <string>

struct KRTBannerContent;

// The entries of the inside page's signal lists are link dictionaries ("name", "url", ...) or
// ad banners placed among them. A banner stands in a list as a two-element array (a mark and
// the banner's fields), so that everything that looks for link dictionaries passes over it.
namespace signal_entry {

fnd::Json makeBanner(const KRTBannerContent& banner);
bool isBanner(const fnd::Json& entry);
// The banner an entry stands for; none for a link or anything else.
std::optional<KRTBannerContent> banner(const fnd::Json& entry);

// The invisible title of a row button: the row text without "<strong>" tags and, when it holds
// "<span", without the opening span tag (up to its first ';">') and every "</span>".
std::string rowButtonTitle(const std::string& text);

}  // namespace signal_entry
