/*
 * Escapes text byte by byte and turns it back. percentEscapeUrlArgument and
 * percentEscapeQueryValue each hand a fixed set of kept characters to percentEncode, while
 * percentEscapeUrl runs its own loop because it must look ahead at a "%". percentDecode shares
 * that look-ahead and gives up at the first "%" that does not start an escape.
 */
#include "platform/foundation/text/PercentEncoding.h"

#include "platform/foundation/crypto/Hex.h"
#include "platform/foundation/text/Unicode.h"

namespace fnd {

namespace {

// The length test comes first, as it guards the two reads after it: "%4" at the end of the text is
// no escape.
bool startsValidEscape(std::string_view text, std::size_t at) {
    return at + 2 < text.size() && text[at] == '%' && hexDigitValue(text[at + 1]) >= 0 &&
           hexDigitValue(text[at + 2]) >= 0;
}

// The set holds code points, so a byte of 0x80 or more is refused before asking: 0xE9 inside a
// longer sequence would pass for "é".
bool keeps(const CharacterSet& allowed, unsigned char byte) { return byte < 0x80 && allowed.contains(byte); }

}  // namespace

void appendPercentEscape(std::string& out, unsigned char byte) {
    out.push_back('%');
    appendHexByte(out, byte, HexCase::Upper);
}

std::string percentEncode(std::string_view text, const CharacterSet& allowed) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (keeps(allowed, byte)) {
            out.push_back(c);
        } else {
            appendPercentEscape(out, byte);
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (!startsValidEscape(text, i)) return std::nullopt;
        // "%41" gives 4 * 16 + 1 = 65, the letter "A".
        out.push_back(static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2])));
        i += 2;
    }
    // Checked on the joined bytes, since one character may span several escapes: "%C3%A9" is "é".
    if (!isValidUtf8(out)) return std::nullopt;
    return out;
}

std::string percentEscapeUrl(std::string_view url) {
    const CharacterSet& allowed = CharacterSet::urlAllowed();
    std::string out;
    out.reserve(url.size());
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto byte = static_cast<unsigned char>(url[i]);
        // In "a%20b%" the first "%" is copied and the last, with no digits after it, becomes
        // "%25".
        if (keeps(allowed, byte) || startsValidEscape(url, i)) {
            out.push_back(url[i]);
        } else {
            appendPercentEscape(out, byte);
        }
    }
    return out;
}

std::string percentEscapeUrlArgument(std::string_view text) {
    static const CharacterSet allowed = CharacterSet::asciiAlphanumerics().adding("-_.~");
    return percentEncode(text, allowed);
}

std::string percentEscapeQueryValue(std::string_view text) {
    static const CharacterSet allowed = CharacterSet::urlQueryAllowed().removing(":#[]@!$&'()*+,;=");
    return percentEncode(text, allowed);
}

}  // namespace fnd
