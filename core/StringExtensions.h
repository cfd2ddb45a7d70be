#pragma once

#include "platform/foundation/date/Date.h"

#include <cstddef>
#include <string>
#include <string_view>

// Small text operations under the app's own names.

// The date whose seconds since 1970 are the text's numeric value; 1970 for a non-number.
fnd::Date date(std::string_view text);
// The date in the pattern (device locale and zone); writes "date: <text>" to the console.
std::string getDateStringWithDate(fnd::Date date, std::string_view dateFormat);
// The text of Unix seconds formatted in the pattern; "" for an empty text.
std::string getDateStringWithDateStr(std::string_view text, std::string_view dateFormat);
// The text trimmed of blanks and line breaks at both ends, then every "\r" and "\n" removed.
std::string cutTrimstrbByOldStr(std::string_view text);
// The length of the text in GB 18030 bytes (a Chinese character counts 2, ASCII 1).
std::size_t stringEncodingLength(std::string_view text);
// n characters, each a digit 0-8 or a letter a-z (half the time each), from the secure source.
std::string randomizationAtLength(std::size_t length);
// The text escaped for a URL query value: every RFC 3986 reserved character but "/" and "?"
// is escaped, as are all characters outside the unreserved set.
std::string stringByURLEncode(std::string_view text);
