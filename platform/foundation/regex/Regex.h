#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

// Regular expressions in ICU syntax (the platform's: "(?i)", "\\d", "[A-Za-z]+", look-ahead...)
// over UTF-8 text. Offsets in results are byte offsets into the UTF-8 input.

struct RegexOptions {
    bool caseInsensitive = false;
    // A work limit for each match attempt, roughly in milliseconds; 0 means none. Set one for
    // patterns that come from servers, so that a catastrophic pattern fails instead of hanging.
    int timeLimitMilliseconds = 0;
};

// How an operation went, for callers that must tell "no match" from "could not match".
enum class RegexStatus {
    ok,
    timedOut,  // the time limit ran out
    failed,    // the engine gave up otherwise (backtracking stack exhausted, bad replacement template)
};

struct RegexGroup {
    bool matched = false;  // false for a group that took no part in the match
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string text;
};

// Group 0 is the whole match; 1... are the capture groups in pattern order.
struct RegexMatch {
    std::vector<RegexGroup> groups;

    // The text of a group; "" for a group that did not take part or does not exist.
    const std::string& text(std::size_t group = 0) const;
};

class Regex {
public:
    // The compiled pattern, or none for an invalid one (with ICU's reason in `error` when given).
    static std::optional<Regex> compile(std::string_view pattern, const RegexOptions& options = {},
                                        std::string* error = nullptr);

    std::size_t captureGroupCount() const;

    // The whole text matches (as a predicate's MATCHES does), not just a part of it.
    bool matchesWhole(std::string_view text, RegexStatus* status = nullptr) const;
    std::optional<RegexMatch> firstMatch(std::string_view text, RegexStatus* status = nullptr) const;
    // Every non-overlapping match, left to right (the matches found before a failure are kept).
    std::vector<RegexMatch> allMatches(std::string_view text, RegexStatus* status = nullptr) const;
    // Every match replaced by the template, in which "$1" stands for a group and "\"
    // escapes the next character ("\$" is a dollar sign). On any failure the text comes back unchanged.
    // Ill-formed UTF-8 bytes in the text come back as U+FFFD.
    std::string replaceAll(std::string_view text, std::string_view replacementTemplate,
                           RegexStatus* status = nullptr) const;

private:
    struct Impl;
    explicit Regex(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

    std::shared_ptr<const Impl> impl_;
};

// One-shot forms that treat an invalid pattern as the platform's callers expect:
// no match, and a replacement that changes nothing.
bool regexMatchesWhole(std::string_view text, std::string_view pattern, const RegexOptions& options = {});
std::string regexReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacementTemplate,
                            const RegexOptions& options = {});

}  // namespace fnd
