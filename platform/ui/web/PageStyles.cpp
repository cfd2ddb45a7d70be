#include "platform/ui/web/PageStyles.h"

#include "platform/ui/web/PageContainer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace ui::page_styles {

namespace {

// ---- What litehtml keeps to itself ----
// The document's parsed style sheets, its font cache and its list of table parts have no
// accessor. An explicit instantiation may name a private member, so a member pointer to each is
// taken that way, once, here.
template <typename Member, typename Member::type Pointer>
struct DocumentMemberAccess {
    friend typename Member::type memberPointer(Member) { return Pointer; }
};

struct DocumentStyleSheets {
    using type = litehtml::css litehtml::document::*;
    friend type memberPointer(DocumentStyleSheets);
};
struct DocumentContext {
    using type = litehtml::context* litehtml::document::*;
    friend type memberPointer(DocumentContext);
};
struct DocumentFonts {
    using type = litehtml::fonts_map litehtml::document::*;
    friend type memberPointer(DocumentFonts);
};
struct DocumentTableParts {
    using type = litehtml::elements_vector litehtml::document::*;
    friend type memberPointer(DocumentTableParts);
};

template struct DocumentMemberAccess<DocumentStyleSheets, &litehtml::document::m_styles>;
template struct DocumentMemberAccess<DocumentContext, &litehtml::document::m_context>;
template struct DocumentMemberAccess<DocumentFonts, &litehtml::document::m_fonts>;
template struct DocumentMemberAccess<DocumentTableParts, &litehtml::document::m_tabular_elements>;

// An element's properties and what makes its line height are protected members.
struct TagStyleAccess : litehtml::html_tag {
    static void forget(litehtml::html_tag& tag) {
        (tag.*(&TagStyleAccess::m_style)).clear();
        (tag.*(&TagStyleAccess::m_used_styles)).clear();
        // Links add ":link" each time a style sheet is applied to them.
        (tag.*(&TagStyleAccess::m_pseudo_classes)).clear();
    }
    static int& lineHeight(litehtml::html_tag& tag) { return tag.*(&TagStyleAccess::m_line_height); }
};

template <typename Visit>
void forEachTag(const litehtml::element::ptr& element, const Visit& visit) {
    // Pages nest deeply: the walk keeps its own stack.
    std::vector<litehtml::element::ptr> pending{element};
    while (!pending.empty()) {
        const auto next = std::move(pending.back());
        pending.pop_back();
        auto* tag = dynamic_cast<litehtml::html_tag*>(next.get());
        if (!tag) continue;
        visit(*tag);
        for (std::size_t i = 0; i < next->get_children_count(); ++i) pending.push_back(next->get_child(static_cast<int>(i)));
    }
}

// Elements whose attributes act on the whole document (its base address, title and style
// sheets) rather than on their own style: they were read when the document was made.
bool actsOnTheDocument(const litehtml::html_tag& tag) {
    const std::string name = tag.get_tagName();
    return name == "base" || name == "title" || name == "style" || name == "link" || name == "meta" || name == "script";
}

// Reads the element's own presentational attributes (align, width, bgcolor...) into its style;
// litehtml reads its children's as well, so they are set aside meanwhile.
void readOwnAttributes(litehtml::html_tag& tag) {
    if (actsOnTheDocument(tag)) return;
    litehtml::elements_vector children;
    children.swap(tag.children());
    tag.parse_attributes();
    children.swap(tag.children());
}

double currentTextScale(const litehtml::document& document) {
    const auto* container = dynamic_cast<const PageContainer*>(const_cast<litehtml::document&>(document).container());
    return container ? container->textScale() : 1.0;
}

bool isColourValue(const char* value) {
    if (!value || !*value) return false;
    std::string text = value;
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text != "currentcolor" && text != "initial" && text != "unset" && text != "inherit";
}

// Line heights that follow the font size follow the text scale too ("normal" follows the
// font's own measures, which are scaled already).
void scaleLineHeight(litehtml::html_tag& tag, double textScale) {
    if (textScale == 1.0) return;
    const char* value = tag.get_style_property("line-height", true, "normal");
    litehtml::css_length length;
    length.fromString(value ? value : "normal", "normal");
    if (length.is_predefined()) return;
    switch (length.units()) {
    case litehtml::css_units_none:
    case litehtml::css_units_percentage:
    case litehtml::css_units_em:
    case litehtml::css_units_ex:
    case litehtml::css_units_rem: {
        int& height = TagStyleAccess::lineHeight(tag);
        height = static_cast<int>(std::lround(height * textScale));
        return;
    }
    default: return;
    }
}

// ---- CSS variables ----

// The attributes litehtml reads as a style property of their element (the tags' presentational
// attributes: a cell's bgcolor, a table's cellspacing, a font's face...).
constexpr std::string_view kStyleAttributes[] = {"align", "background", "bgcolor", "border", "cellspacing", "color",
                                                 "face",  "height",     "size",    "valign", "width"};

// The text with its comments taken out, what stands on either side of each joined.
std::string joinedAcrossComments(std::string_view text) {
    std::string joined;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto start = text.find("/*", at);
        joined.append(text.substr(at, start == std::string_view::npos ? std::string_view::npos : start - at));
        if (start == std::string_view::npos) break;
        const auto end = text.find("*/", start + 2);
        if (end == std::string_view::npos) break;
        at = end + 2;
    }
    return joined;
}

bool holdsVariable(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // A comment that splits the name counts too, were it taken out.
    return lower.find("var(") != std::string::npos || joinedAcrossComments(lower).find("var(") != std::string::npos;
}

// The declarations with their ';', split at each ';' outside quotes and comments.
std::vector<std::string_view> declarationsWithSeparators(std::string_view text) {
    std::vector<std::string_view> declarations;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (text.substr(at, 2) == "/*") {
            const auto end = text.find("*/", at + 2);
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == ';') {
            declarations.push_back(text.substr(start, at + 1 - start));
            start = at + 1;
        }
    }
    if (start < text.size()) declarations.push_back(text.substr(start));
    return declarations;
}

}  // namespace

std::string withoutVariableUses(std::string_view declarations) {
    if (!holdsVariable(declarations)) return std::string(declarations);
    std::string kept;
    kept.reserve(declarations.size());
    for (const auto declaration : declarationsWithSeparators(declarations)) {
        if (!holdsVariable(declaration)) kept += declaration;
    }
    // However litehtml splits what is kept, and whether it takes comments out or not, `var(` must
    // not appear in it: what splits otherwise than here is left out whole.
    return holdsVariable(kept) ? std::string() : kept;
}

std::optional<std::string> attributeWithoutVariableUses(std::string_view name, std::string_view value) {
    if (name == "style") return withoutVariableUses(value);
    const bool readAsStyle =
        std::find(std::begin(kStyleAttributes), std::end(kStyleAttributes), name) != std::end(kStyleAttributes);
    if (readAsStyle && holdsVariable(value)) return std::nullopt;
    return std::string(value);
}

std::size_t contentPiecesOf(std::string_view value) {
    std::size_t pieces = 0;
    bool inWord = false;
    for (const char c : value) {
        const bool blank = c == ' ' || c == '\t';
        if (blank) ++pieces;
        else if (!inWord) ++pieces;
        inWord = !blank;
    }
    return pieces;
}

std::string withoutLongContent(std::string_view declarations) {
    std::string kept;
    kept.reserve(declarations.size());
    for (const auto declaration : declarationsWithSeparators(declarations)) {
        const auto colon = declaration.find(':');
        if (colon != std::string_view::npos) {
            std::string name(declaration.substr(0, colon));
            name.erase(0, name.find_first_not_of(" \t\r\n"));
            name.erase(name.find_last_not_of(" \t\r\n") + 1);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            const std::string_view value = declaration.substr(colon + 1);
            if (name == "content" && (value.size() > kMaximumContentBytes || contentPiecesOf(value) > kMaximumContentPieces))
                continue;
        }
        kept += declaration;
    }
    return kept;
}

void restyle(litehtml::document& document, const litehtml::element::ptr& element) {
    if (!element) return;
    auto& tableParts = document.*memberPointer(DocumentTableParts{});
    const std::size_t tablePartsBefore = tableParts.size();
    forEachTag(element, [](litehtml::html_tag& tag) { TagStyleAccess::forget(tag); });
    if (auto* context = document.*memberPointer(DocumentContext{})) element->apply_stylesheet(context->master_css());
    forEachTag(element, readOwnAttributes);
    element->apply_stylesheet(document.*memberPointer(DocumentStyleSheets{}));
    // Adds the style attributes, computes the styles and fonts of everything inside.
    element->parse_styles();
    element->init();
    // Table parts are listed for the document's making only; styling them again lists them again.
    if (tableParts.size() > tablePartsBefore) tableParts.resize(tablePartsBefore);
    applyTextOverrides(element, currentTextScale(document));
}

void applyTextOverrides(const litehtml::element::ptr& element, double textScale) {
    if (!element) return;
    // The fill colour is inherited: it is carried down the walk rather than looked up through
    // every element's ancestors.
    const auto parent = element->parent();
    const char* above = parent ? parent->get_style_property("-webkit-text-fill-color", true, nullptr) : nullptr;
    struct Pending {
        litehtml::element::ptr element;
        std::string fill;
    };
    std::vector<Pending> pending{{element, above ? above : ""}};
    while (!pending.empty()) {
        auto [next, fill] = std::move(pending.back());
        pending.pop_back();
        auto* tag = dynamic_cast<litehtml::html_tag*>(next.get());
        if (!tag) continue;
        const char* own = tag->get_style_property("-webkit-text-fill-color", false, nullptr);
        if (own && std::string_view(own) != "inherit") fill = own;
        if (isColourValue(fill.c_str())) tag->add_style("color:" + fill + " !important", "");
        scaleLineHeight(*tag, textScale);
        for (std::size_t i = 0; i < next->get_children_count(); ++i) pending.push_back({next->get_child(static_cast<int>(i)), fill});
    }
}

double requestedTextScale(const litehtml::document& document) {
    const auto root = const_cast<litehtml::document&>(document).root();
    const auto body = root ? root->select_one("body") : nullptr;
    const char* value = body ? body->get_style_property("-webkit-text-size-adjust", false, nullptr) : nullptr;
    if (!value) return 1.0;
    char* end = nullptr;
    const double percent = std::strtod(value, &end);
    if (end == value || !end || *end != '%' || !std::isfinite(percent)) return 1.0;
    return std::clamp(percent / 100.0, kMinimumTextScale, kMaximumTextScale);
}

bool followTextScale(litehtml::document& document, PageContainer& container) {
    const double scale = requestedTextScale(document);
    if (scale == container.textScale()) return false;
    container.setTextScale(scale);
    // The document keeps each font's measures with the font: they change with it.
    for (auto& [key, font] : document.*memberPointer(DocumentFonts{})) font.metrics = container.metricsOf(font.font);
    restyle(document, document.root());
    return true;
}

}  // namespace ui::page_styles
