/*
 * Expands a printf-style format text over arguments that carry their own kind. Formatter copies
 * plain text, parses each specifier into a Directive and takes arguments in order; appendArgument
 * then picks a writer by the conversion letter. The writers convert the argument to the type that
 * letter needs, so a mismatch between letter and argument gives a converted value rather than a
 * misread one. Numbers end in snprintf, while texts, characters and addresses are padded here,
 * with width and precision counted in UTF-8 characters instead of bytes.
 */
#include "platform/foundation/format/StringWithFormat.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/format/NumberText.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/text/Unicode.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace fnd {

namespace {

// One parsed specifier, e.g. "%-08.3lld".
struct Directive {
    std::string flags;  // of "-+ #0", each at most once
    std::optional<int> width;
    // None means not given, which differs from 0: a text with precision 0 shows no characters, and
    // one without precision is shown whole.
    std::optional<int> precision;
    int unsignedBits = 32;  // the width of a negative number shown unsigned
    char conversion = 0;

    bool leftAligned() const { return flags.find('-') != std::string::npos; }
};

// Joins several lambdas into one visitor for std::visit. The visitors below give each alternative
// of FormatArg::Value its own overload, so an exact match wins over conversions between bool,
// integers and double.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

long long truncated(double value) {
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (std::isnan(value)) return 0;
    // The upper limit itself is excluded because 2^63 is one more than the largest long long,
    // while -2^63 still fits. So 1e300 gives the maximum, and -2.9 falls through to the cast and
    // gives -2.
    if (value >= kLimit) return std::numeric_limits<long long>::max();
    if (value < -kLimit) return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

// The integer reading of any argument, used for number conversions, "%c", "%p" and "*" alike.
// Unsigned values above the signed maximum are clamped, so callers that must show them in full
// look for unsigned long long before coming here.
long long asLongLong(const FormatArg& arg) {
    return std::visit(Overloaded{
                          [](FormatArg::Null) { return 0LL; },
                          [](long long v) { return v; },
                          [](unsigned long long v) {
                              return v > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                                         ? std::numeric_limits<long long>::max()
                                         : static_cast<long long>(v);
                          },
                          [](double v) { return truncated(v); },
                          [](bool v) { return v ? 1LL : 0LL; },
                          [](std::string_view v) { return textLongLongValue(v); },
                          [](const std::string& v) { return textLongLongValue(v); },
                          [](const Json* v) { return jsonAsLongLong(*v).value_or(0); },
                          [](FormatArg::Pointer v) { return static_cast<long long>(reinterpret_cast<std::uintptr_t>(v.address)); },
                      },
                      arg.value());
}

// Null, pointers and Json values that give no number count as 0, so "%f" still prints "0.000000"
// for them.
double asDouble(const FormatArg& arg) {
    return std::visit(Overloaded{
                          [](FormatArg::Null) { return 0.0; },
                          [](long long v) { return static_cast<double>(v); },
                          [](unsigned long long v) { return static_cast<double>(v); },
                          [](double v) { return v; },
                          [](bool v) { return v ? 1.0 : 0.0; },
                          [](std::string_view v) { return textDoubleValue(v); },
                          [](const std::string& v) { return textDoubleValue(v); },
                          [](const Json* v) { return jsonAsDouble(*v).value_or(0.0); },
                          [](FormatArg::Pointer) { return 0.0; },
                      },
                      arg.value());
}

std::string hexAddress(const void* address) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%" PRIxPTR, reinterpret_cast<std::uintptr_t>(address));
    return buffer;
}

// The text for "%@", and for "%s" too, which therefore accepts arguments of any kind. A null char
// pointer was already stored as Null by FormatArg, so it shows as "(null)".
std::string description(const FormatArg& arg) {
    return std::visit(Overloaded{
                          [](FormatArg::Null) { return std::string("(null)"); },
                          [](long long v) { return numberText(v); },
                          [](unsigned long long v) { return numberText(v); },
                          [](double v) { return numberText(v); },
                          [](bool v) { return numberText(v); },
                          [](std::string_view v) { return std::string(v); },
                          [](const std::string& v) { return v; },
                          [](const Json* v) { return jsonDescription(*v); },
                          [](FormatArg::Pointer v) { return hexAddress(v.address); },
                      },
                      arg.value());
}

// UTF-8 bytes of the form 10xxxxxx continue a character; any other byte starts one. In "é" (C3 A9)
// only C3 is counted.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t characterCount(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !isContinuationByte(c); }));
}

// The first `count` characters of `text`, never cutting one in two.
std::string_view firstCharacters(std::string_view text, size_t count) {
    size_t end = 0;
    for (size_t seen = 0; end < text.size(); ++end) {
        // Stops at the start of the character after the last wanted one. For "aéb" and count 2,
        // the bytes 61 and C3 raise seen to 2, A9 is passed over, and 62 ends the loop at 3, so
        // "aé" stays whole.
        if (!isContinuationByte(text[end]) && seen++ == count) break;
    }
    return text.substr(0, end);
}

void appendPadded(std::string& out, std::string_view text, const Directive& directive) {
    const size_t width = static_cast<size_t>(directive.width.value_or(0));
    const size_t length = characterCount(text);
    // The subtraction is made only when width is larger, since unsigned values would wrap. A text
    // longer than the width is written in full; "né" with width 5 gets three spaces although it
    // has three bytes. The '0' flag has no effect here.
    const size_t padding = width > length ? width - length : 0;
    if (!directive.leftAligned()) out.append(padding, ' ');
    out.append(text);
    if (directive.leftAligned()) out.append(padding, ' ');
}

void appendText(std::string& out, const std::string& text, const Directive& directive) {
    std::string_view shown = text;
    // The cut comes before the padding: "%6.3s" with "abcdef" gives three spaces and "abc".
    if (directive.precision) shown = firstCharacters(shown, static_cast<size_t>(*directive.precision));
    appendPadded(out, shown, directive);
}

void appendCharacter(std::string& out, const FormatArg& arg, const Directive& directive) {
    std::string character;
    if (const auto* text = std::get_if<std::string_view>(&arg.value())) {
        character = std::string(firstCharacters(*text, 1));
    } else if (const auto* owned = std::get_if<std::string>(&arg.value())) {
        // A text gives its first character, whole even when it takes several bytes. Other kinds
        // are read as a code point: 65 gives "A", zero and negatives leave only the padding, and
        // numbers beyond the Unicode range become U+FFFD.
        character = std::string(firstCharacters(*owned, 1));
    } else if (const auto codePoint = asLongLong(arg); codePoint > 0) {
        appendUtf8(character, codePoint > 0x10FFFF ? char32_t{0xFFFD} : static_cast<char32_t>(codePoint));
    }
    appendPadded(out, character, directive);
}

// printf with a specifier built here from checked parts and an argument of the
// matching type.
template <class T>
void appendPrintf(std::string& out, const Directive& directive, const char* length, char conversion, T value) {
    // Rebuilds the specifier, so flags "-0", width 8, precision 3, "ll" and 'd' become
    // "%-08.3lld". The caller must pass a value whose type matches length and conversion: long
    // long or unsigned long long with "ll", double with an empty length.
    std::string format = "%" + directive.flags;
    if (directive.width) format += std::to_string(*directive.width);
    if (directive.precision) {
        format.push_back('.');
        format += std::to_string(*directive.precision);
    }
    format += length;
    format.push_back(conversion);
    // The first call only measures. The second is given one byte more for the terminating null,
    // which lands on the string's own terminator. Nothing is added on an error or an empty result,
    // such as "%.0d" with 0.
    const int size = std::snprintf(nullptr, 0, format.c_str(), value);
    if (size <= 0) return;
    std::string text(static_cast<size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), value);
    out += text;
}

void appendSigned(std::string& out, const FormatArg& arg, const Directive& directive) {
    // An unsigned argument keeps its full range by printing with 'u' instead of being clamped by
    // asLongLong. The sign flags go because they apply to signed conversions: "%+d" with an
    // unsigned 5 gives "5".
    if (const auto* big = std::get_if<unsigned long long>(&arg.value())) {
        Directive plain = directive;
        std::erase_if(plain.flags, [](char c) { return c == '+' || c == ' '; });
        appendPrintf(out, plain, "ll", 'u', *big);
        return;
    }
    appendPrintf(out, directive, "ll", 'd', asLongLong(arg));
}

void appendUnsigned(std::string& out, const FormatArg& arg, const Directive& directive) {
    unsigned long long value = 0;
    if (const auto* big = std::get_if<unsigned long long>(&arg.value())) {
        value = *big;
    } else {
        const long long number = asLongLong(arg);
        value = static_cast<unsigned long long>(number);
        // A negative number is cut to the width named by the length letters: -1 gives "ffffffff"
        // with "%x" and "ff" with "%hhx". Positive numbers are not cut, so 300 with "%hhx" gives
        // "12c". The test for 64 is needed because shifting by the full width is undefined.
        if (number < 0 && directive.unsignedBits < 64) value &= (1ULL << directive.unsignedBits) - 1;
    }
    appendPrintf(out, directive, "ll", directive.conversion, value);
}

void appendArgument(std::string& out, const FormatArg& arg, const Directive& directive) {
    switch (directive.conversion) {
    case 'd': case 'i': appendSigned(out, arg, directive); break;
    case 'u': case 'x': case 'X': case 'o': appendUnsigned(out, arg, directive); break;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
        // No length is passed on, even for "%Lf", because the value handed to snprintf is a
        // double.
        appendPrintf(out, directive, "", directive.conversion, asDouble(arg));
        break;
    case 'c': case 'C': appendCharacter(out, arg, directive); break;
    case 'p': {
        const auto* pointer = std::get_if<FormatArg::Pointer>(&arg.value());
        // Anything but a pointer is read as an integer address; a null pointer was stored as Null,
        // so it prints "0x0".
        const auto address = pointer ? pointer->address
                                     : reinterpret_cast<const void*>(static_cast<std::uintptr_t>(asLongLong(arg)));
        appendPadded(out, hexAddress(address), directive);
        break;
    }
    default: appendText(out, description(arg), directive); break;  // '@', 's', 'S'
    }
}

// Walks a format text, handing out arguments in order.
class Formatter {
public:
    Formatter(std::string_view format, std::span<const FormatArg> args) : format_(format), args_(args) {}

    std::string run() {
        std::string out;
        out.reserve(format_.size() + 16 * args_.size());
        size_t at = 0;
        while (at < format_.size()) {
            const size_t percent = format_.find('%', at);
            // Without another '%', percent is npos and substr stops at the end of the text, so the
            // tail is copied before the loop ends.
            out.append(format_.substr(at, percent - at));
            if (percent == std::string_view::npos) break;
            at = formatOne(percent, out);
        }
        return out;
    }

private:
    static constexpr std::string_view kFlags = "-+ #0";
    // A letter that is not listed, such as 'n', is copied out as text and does not reach snprintf.
    static constexpr std::string_view kConversions = "diuxXofFeEgGaAcCsSp@";

    // Null once the arguments run out. "*" widths and precisions draw from the same sequence, so
    // "%*.*f" takes width, precision and value in that order.
    const FormatArg* next() { return used_ < args_.size() ? &args_[used_++] : nullptr; }

    bool more(size_t at) const { return at < format_.size(); }
    bool isDigit(size_t at) const { return more(at) && format_[at] >= '0' && format_[at] <= '9'; }

    int readNumber(size_t& at) const {
        long value = 0;
        while (isDigit(at)) {
            // Clamping at each digit keeps a long run of digits from overflowing. With no digits
            // the result is 0, which makes "%.f" mean precision 0.
            value = std::min<long>(value * 10 + (format_[at] - '0'), kMaxFormatWidth);
            ++at;
        }
        return static_cast<int>(value);
    }

    // A "*" width or precision: the next argument, clamped; none when missing.
    std::optional<long long> starArgument() {
        const FormatArg* arg = next();
        if (!arg) return std::nullopt;
        // The clamp also keeps the later std::abs and casts to int in range.
        return std::clamp<long long>(asLongLong(*arg), -kMaxFormatWidth, kMaxFormatWidth);
    }

    void readWidth(size_t& at, Directive& directive) {
        if (more(at) && format_[at] == '*') {
            ++at;
            if (const auto width = starArgument()) {
                // A negative "*" width means left alignment: "%*d" with -6 and 42 gives "42" and
                // four spaces.
                if (*width < 0 && !directive.leftAligned()) directive.flags.push_back('-');
                directive.width = static_cast<int>(std::abs(*width));
            }
        } else if (isDigit(at)) {
            directive.width = readNumber(at);
        }
    }

    void readPrecision(size_t& at, Directive& directive) {
        if (!more(at) || format_[at] != '.') return;
        ++at;
        if (more(at) && format_[at] == '*') {
            ++at;
            // A negative "*" precision counts as none given, though its argument is still used up.
            if (const auto precision = starArgument(); precision && *precision >= 0) {
                directive.precision = static_cast<int>(*precision);
            }
        } else {
            directive.precision = readNumber(at);
        }
    }

    void readLength(size_t& at, Directive& directive) const {
        const auto starts = [&](std::string_view prefix) { return format_.substr(at).starts_with(prefix); };
        // Two-letter lengths are tested before "h", which would otherwise match the first half of
        // "hh". The length only sets how negative numbers are cut for unsigned conversions; the
        // argument's own kind decides how it is read.
        if (starts("hh")) {
            directive.unsignedBits = 8;
            at += 2;
        } else if (starts("ll")) {
            directive.unsignedBits = 64;
            at += 2;
        } else if (starts("h")) {
            directive.unsignedBits = 16;
            ++at;
        } else if (more(at) && std::string_view("lqztjL").find(format_[at]) != std::string_view::npos) {
            directive.unsignedBits = 64;
            ++at;
        }
    }

    // Formats the specifier starting at `percent`; answers where the text goes on.
    size_t formatOne(size_t percent, std::string& out) {
        size_t at = percent + 1;
        if (more(at) && format_[at] == '%') {
            out.push_back('%');
            return at + 1;
        }
        Directive directive;
        while (more(at) && kFlags.find(format_[at]) != std::string_view::npos) {
            if (directive.flags.find(format_[at]) == std::string::npos) directive.flags.push_back(format_[at]);
            ++at;
        }
        readWidth(at, directive);
        readPrecision(at, directive);
        readLength(at, directive);
        // An unknown specifier is copied as written, up to and including the letter that did not
        // fit: "%5%" stays "%5%". Arguments already taken by "*" are not given back.
        if (!more(at) || kConversions.find(format_[at]) == std::string_view::npos) {
            const size_t end = more(at) ? at + 1 : at;
            out.append(format_.substr(percent, end - percent));
            return end;
        }
        directive.conversion = format_[at];
        // With no argument left the specifier is dropped: "a%db" gives "ab".
        if (const FormatArg* arg = next()) appendArgument(out, *arg, directive);
        return at + 1;
    }

    std::string_view format_;
    std::span<const FormatArg> args_;
    size_t used_ = 0;
};

}  // namespace

// Each call needs a fresh Formatter, because used_ only moves forward.
std::string formatWithArgs(std::string_view format, std::span<const FormatArg> args) {
    return Formatter(format, args).run();
}

}  // namespace fnd
