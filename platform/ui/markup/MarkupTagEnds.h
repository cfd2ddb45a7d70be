#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace ui {

// Where the tag that a "<" opens would end: the first ">" after it. Asked about the "<" of a
// markup text in order, it reads the text once in all: a flood of "<" with no ">" after them
// is read to its end once, not once for every "<".
class MarkupTagEnds {
public:
    explicit MarkupTagEnds(std::string_view markup) : markup_(markup) {}

    // The first ">" after `lt`, npos when none; `lt` must not go back between calls.
    std::size_t after(std::size_t lt) {
        if (found_ != std::string_view::npos && found_ > lt) return found_;
        if (searchedTo_ == markup_.size() && found_ == std::string_view::npos) return found_;
        const std::size_t from = std::max(lt + 1, searchedTo_);
        found_ = from < markup_.size() ? markup_.find('>', from) : std::string_view::npos;
        searchedTo_ = found_ == std::string_view::npos ? markup_.size() : found_ + 1;
        bytesRead_ += searchedTo_ > from ? searchedTo_ - from : 0;
        return found_;
    }

    // The bytes looked at so far.
    std::size_t bytesRead() const { return bytesRead_; }

private:
    std::string_view markup_;
    std::size_t found_ = std::string_view::npos;
    std::size_t searchedTo_ = 0;  // every byte before it has been looked at
    std::size_t bytesRead_ = 0;
};

}  // namespace ui
