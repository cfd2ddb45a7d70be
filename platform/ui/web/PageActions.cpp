/*
 * Works out what a click should do by climbing from the clicked element through its ancestors
 * until it meets a link with an href or a submit button. For a button the climb goes on to the
 * enclosing form, whose tree is then walked once to gather the name and value pairs to send.
 * Nothing is kept between calls, and addresses are handed back unresolved.
 */
#include "platform/ui/web/PageActions.h"

#include "platform/foundation/text/StringFunctions.h"

#include <litehtml/litehtml.h>

namespace ui {

namespace {

// A null tag name becomes an empty string, which matches none of the tags compared below.
std::string tagOf(const litehtml::element& element) {
    const char* tag = element.get_tagName();
    return tag ? fnd::asciiLowercased(tag) : std::string();
}

// A missing attribute and an empty one read alike here; code that must tell them apart tests
// get_attr for null.
std::string attributeOf(const litehtml::element& element, const char* name) {
    const char* value = element.get_attr(name);
    return value ? value : "";
}

bool isSubmitButton(const litehtml::element& element) {
    const std::string tag = tagOf(element);
    const std::string type = fnd::asciiLowercased(attributeOf(element, "type"));
    // A button without a type submits, but an input without one is a text field.
    if (tag == "button") return type.empty() || type == "submit";
    return tag == "input" && (type == "submit" || type == "image");
}

// The form's fields in document order, as a browser sends them (`submitter` the button used).
std::vector<std::pair<std::string, std::string>> fieldsOf(const litehtml::element::ptr& form,
                                                          const litehtml::element::ptr& submitter) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<litehtml::element::ptr> pending{form};
    while (!pending.empty()) {
        const auto element = pending.back();
        pending.pop_back();
        const std::string tag = tagOf(*element);
        const std::string name = attributeOf(*element, "name");
        const std::string type = fnd::asciiLowercased(attributeOf(*element, "type"));
        // A nameless or disabled element sends nothing itself, but its children are still walked
        // below.
        if (!name.empty() && element->get_attr("disabled") == nullptr) {
            if (tag == "input") {
                const bool checkable = type == "checkbox" || type == "radio";
                const bool button = type == "submit" || type == "image" || type == "button" || type == "reset";
                const bool sent = checkable ? element->get_attr("checked") != nullptr
                                            : (!button || element == submitter) && type != "file";
                // A ticked box without a value sends "on"; other inputs without one send an empty
                // string.
                if (sent) fields.emplace_back(name, element->get_attr("value") ? attributeOf(*element, "value")
                                                                               : (checkable ? "on" : ""));
            } else if (tag == "textarea") {
                std::string text;
                element->get_text(text);
                fields.emplace_back(name, text);
            } else if (tag == "button" && element == submitter) {
                fields.emplace_back(name, attributeOf(*element, "value"));
            } else if (tag == "select") {
                std::string chosen;
                bool found = false;
                for (std::size_t i = 0; i < element->get_children_count(); ++i) {
                    const auto option = element->get_child(static_cast<int>(i));
                    if (tagOf(*option) != "option") continue;
                    std::string value = option->get_attr("value") ? attributeOf(*option, "value") : "";
                    if (!option->get_attr("value")) option->get_text(value);
                    // The first option stands until a selected one is met. With a, b, c and b
                    // selected, chosen is a, then b, and the loop ends; with none selected it
                    // stays a.
                    if (!found || option->get_attr("selected")) chosen = value;
                    if (option->get_attr("selected")) break;
                    found = true;
                }
                fields.emplace_back(name, chosen);
            }
        }
        // Pushed last to first, so the first child is popped next and the fields keep document
        // order.
        for (std::size_t i = element->get_children_count(); i > 0; --i) pending.push_back(element->get_child(static_cast<int>(i - 1)));
    }
    return fields;
}

}  // namespace

PageAction defaultActionOf(const HtmlPage::ElementPtr& element) {
    for (auto current = element; current; current = current->parent()) {
        const std::string tag = tagOf(*current);
        if (tag == "a" && current->get_attr("href")) {
            return {PageAction::Kind::FollowLink, attributeOf(*current, "href"), "", {}};
        }
        if (!isSubmitButton(*current)) continue;
        for (auto form = current->parent(); form; form = form->parent()) {
            if (tagOf(*form) != "form") continue;
            const std::string method = fnd::asciiLowercased(attributeOf(*form, "method"));
            return {PageAction::Kind::SubmitForm, attributeOf(*form, "action"), method == "post" ? "post" : "get",
                    fieldsOf(form, current)};
        }
        // A submit button outside a form ends the climb, so a link around that button is not
        // followed.
        return {};
    }
    return {};
}

}  // namespace ui
