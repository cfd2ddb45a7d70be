#pragma once

#include "platform/foundation/text/CharacterSet.h"

#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// Appends "%XX", the escape of one byte (upper-case hex).
void appendPercentEscape(std::string& out, unsigned char byte);

// Percent-encoding of UTF-8 text. Every byte that is not an ASCII member of `allowed`
// becomes "%XX" (upper-case hex); non-ASCII characters are always escaped, byte by byte.
std::string percentEncode(std::string_view text, const CharacterSet& allowed);

// The text with every "%XX" turned back into its byte; none when a "%" is not followed by two
// hex digits or when the bytes are not well-formed UTF-8. "+" stays "+".
std::optional<std::string> percentDecode(std::string_view text);

// Whole-URL escaping: every character outside the RFC 2396 URL set (CharacterSet::urlAllowed())
// is escaped, so the reserved "?&=/:#" and friends stay; a "%" that starts a valid %XX is left
// alone, any other "%" becomes "%25". Safe on an already escaped URL.
std::string percentEscapeUrl(std::string_view url);

// Escaping for one argument inside a URL: everything but letters, digits and "-_.~" is
// escaped, including each of !*'();:@&=+$,/?%#[]
std::string percentEscapeUrlArgument(std::string_view text);

// Escaping for a value in a query: the query-allowed set without :#[]@!$&'()*+,;= (so letters,
// digits and "-._~/?" stay).
std::string percentEscapeQueryValue(std::string_view text);

}  // namespace fnd
