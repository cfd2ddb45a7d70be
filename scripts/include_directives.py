"""Reads the include directives of a C or C++ file as the preprocessor sees them, for
scripts/check-includes: a backslash at a line's end joins the next line to it, comments are gone
(a block comment stands as one space, also between `#` and `include`), and what string literals
and raw strings hold is no directive."""

import bisect
import re
from dataclasses import dataclass

DIRECTIVE = re.compile(r"^\s*#\s*(include_next|include)(?![\w$])\s*(.*?)\s*$")
JOINED = re.compile(r"\\[ \t]*\n")
# The pieces of a spliced source, in the order they are tried at each place.
TOKEN = re.compile(r"""
    (?P<header>(?<![^\n])[ \t]*\#[ \t]*include(?:_next)?[ \t]*<[^>\n]*>?)   # whose // is no comment
  | (?P<line>//[^\n]*)
  | (?P<block>/\*.*?(?:\*/|\Z))
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delimiter>[^\s\\()"]{0,16})\(.*?(?:\)(?P=delimiter)"|\Z))
  | (?P<string>"(?:\\.|[^"\\\n])*"?)
  | (?P<number>\.?\d(?:[eEpP][+-]|'?[\w.])*)                   # 1'000 holds no character literal
  | (?P<char>'(?:\\.|[^'\\\n])*'?)
  | (?P<word>\w+)
  | (?P<newline>\n)
  | (?P<other>[^/"'\n\w]+|.)
""", re.S | re.X)


@dataclass
class Include:
    """One include directive: the line it starts on, its keyword and what follows the keyword."""
    line: int
    keyword: str
    operand: str

    def quoted(self):
        return _between(self.operand, '"', '"')

    def bracketed(self):
        return _between(self.operand, "<", ">")


def _between(operand, opening, closing):
    if len(operand) >= 2 and operand[0] == opening and operand.endswith(closing):
        return operand[1:-1]
    return None


def includes(text):
    """Every `#include` and `#include_next` of the source text, in order."""
    for number, line in logical_lines(text):
        match = DIRECTIVE.match(line)
        if match:
            yield Include(number, match.group(1), match.group(2))


def logical_lines(text):
    """(number of the line it starts on, text) for each line once backslashes have joined lines
    and comments are gone."""
    spliced, joins = _spliced(text.replace("\r\n", "\n"))
    pieces, starts = [], [0]
    for token in TOKEN.finditer(spliced):
        kind = token.lastgroup
        if kind == "newline":
            pieces.append("\n")
            starts.append(token.end())
        elif kind == "block":
            pieces.append(" ")
        elif kind == "raw":
            pieces.append('""')
        elif kind != "line":
            pieces.append(token.group())
    newlines = [match.start() for match in re.finditer("\n", spliced)]
    lines = "".join(pieces).split("\n")
    return [(1 + bisect.bisect_left(newlines, start) + bisect.bisect_left(joins, start), line)
            for start, line in zip(starts, lines)]


def _spliced(text):
    """The text without its backslash-newlines, and where in it each was (to count lines)."""
    pieces, joins, length, at = [], [], 0, 0
    for joined in JOINED.finditer(text):
        pieces.append(text[at:joined.start()])
        length += joined.start() - at
        joins.append(length)
        at = joined.end()
    pieces.append(text[at:])
    return "".join(pieces), joins
