#pragma once

#include "platform/foundation/format/FormatArg.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace fnd {

// Formats as the platform's string formatting does, type-safely: each specifier
// takes the next argument and converts it to what the specifier asks for.
//
//   %@       an object's description: a text as is, a number as numberText (12,
//            1.5, a boolean as 1 or 0), a Json as jsonDescription, an object with
//            description(), a pointer as its address; a null pointer as "(null)".
//   %d %i    signed decimal; %u unsigned; %x %X %o hexadecimal and octal;
//   %f %F %e %E %g %G %a %A   floating; %c a character (a number as a Unicode
//            code point, a text's first character); %s a C text (as %@);
//            %p an address; %% a percent sign.
//   Flags "-+ #0", a width and a precision (digits or "*", taking an argument) work
//   as in C; with %@, %s and %c they count characters, not bytes. Length modifiers
//   (hh h l ll q z t j L) are accepted: the value printed is the argument's own
//   value, never truncated to the modifier's size, except that a negative number
//   given to %u %x %X %o prints as its two's complement at the modifier's width
//   (32 bits without one, 64 with l/ll/q/z/t/j).
//
// Mismatched arguments are converted rather than misread: a text for %d reads its
// leading integer, a floating number for %d is truncated, an integer for %f is
// widened, a number for %@ or %s prints as numberText, and so on. A missing
// argument prints nothing (its specifier disappears); surplus arguments are
// ignored. An unknown specifier ("%y", a "%" at the end) is copied as written.
// Widths and precisions above kMaxFormatWidth are cut down to it.
inline constexpr int kMaxFormatWidth = 4096;

std::string formatWithArgs(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string stringWithFormat(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return formatWithArgs(format, list);
}

template <class... Args>
std::string stringWithFormat(const char* format, const Args&... args) {
    return format ? stringWithFormat(std::string_view(format), args...) : std::string();
}

}  // namespace fnd
