#include "platform/foundation/files/PropertyListLimits.h"

#include <optional>
#include <vector>

namespace fnd {

namespace {

// Elements open at once in a list at the depth limit: <plist>, the containers down to the level
// above the deepest value, and that value's own element.
constexpr std::size_t kMaxOpenXmlElements = PropertyListLimits::kMaxDepth + 2;

constexpr std::string_view kXmlSpace = " \t\r\n";

std::string_view withoutTrailingSpace(std::string_view text) {
    const auto last = text.find_last_not_of(kXmlSpace);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// Follows the markup of an XML property list in the order the parser meets it, keeping the names
// of the open elements. Markup is taken only in forms whose extent every reading agrees on: a
// tag, declaration or processing instruction holds no '<', and no '>' or end of markup inside
// quotes (the parser skips quoted text, where a plainer reading would end the tag); a
// self-closing tag has no attributes; an end tag closes the element open last; a declaration has
// no internal subset. Comments and character data end at their first terminator, no later than
// in the parser. Anything else is refused: its depth could not be told for sure.
class XmlDepthScan {
public:
    explicit XmlDepthScan(std::string_view text) : text_(text) {}

    bool run() {
        for (;;) {
            const auto opening = text_.find('<', position_);
            if (opening == std::string_view::npos) return true;
            position_ = opening;
            if (!markup()) return false;
        }
    }

private:
    bool markup() {
        const std::string_view rest = text_.substr(position_);
        // "<!-->" ends here already: the parser reads on to a later "-->", so it meets no markup
        // that this scan skips.
        if (rest.starts_with("<!--")) return skipPast(2, "-->");
        if (rest.starts_with("<![CDATA[")) return skipPast(9, "]]>");
        if (rest.starts_with("<?")) return body(2, "?>").has_value();
        if (rest.starts_with("<!")) {
            const auto declaration = body(2, ">");
            return declaration && declaration->find('[') == std::string_view::npos;
        }
        if (rest.starts_with("</")) return endTag();
        return startTag();
    }

    bool skipPast(std::size_t openingLength, std::string_view terminator) {
        const auto end = text_.find(terminator, position_ + openingLength);
        if (end == std::string_view::npos) return false;
        position_ = end + terminator.size();
        return true;
    }

    // The text between the markup's opening and its first `terminator`, moving past both; none
    // when there is no terminator or the text holds '<', '>' or an unclosed quote.
    std::optional<std::string_view> body(std::size_t openingLength, std::string_view terminator) {
        const std::size_t start = position_ + openingLength;
        const auto end = text_.find(terminator, start);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view inside = text_.substr(start, end - start);
        char quote = 0;
        for (const char c : inside) {
            if (c == '<' || c == '>') return std::nullopt;
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            }
        }
        if (quote != 0) return std::nullopt;
        position_ = end + terminator.size();
        return inside;
    }

    bool startTag() {
        const auto inside = body(1, ">");
        if (!inside) return false;
        const std::string_view name = inside->substr(0, inside->find_first_of(" \t\r\n/"));
        if (name.empty() || name.find_first_of("\"'") != std::string_view::npos) return false;
        const std::string_view attributes = inside->substr(name.size());
        if (!attributes.empty() && attributes.back() == '/') {
            // A reading that takes "a=/" as an attribute's value sees an open element.
            return withoutTrailingSpace(attributes.substr(0, attributes.size() - 1)).empty();
        }
        open_.push_back(name);
        return open_.size() <= kMaxOpenXmlElements;
    }

    bool endTag() {
        const auto inside = body(2, ">");
        if (!inside) return false;
        const std::string_view name = withoutTrailingSpace(*inside);
        if (open_.empty() || open_.back() != name) return false;
        open_.pop_back();
        return true;
    }

    std::string_view text_;
    std::size_t position_ = 0;
    std::vector<std::string_view> open_;
};

}  // namespace

bool xmlPropertyListWithinLimits(std::string_view bytes) {
    return bytes.size() <= PropertyListLimits::kMaxBytes && XmlDepthScan(bytes).run();
}

}  // namespace fnd
