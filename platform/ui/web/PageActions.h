#pragma once

// What a click on a page element does by default: follow the link it is in, or submit the form
// of the submit button it is in.
#include "platform/ui/web/HtmlPage.h"

#include <string>
#include <utility>
#include <vector>

namespace ui {

struct PageAction {
    enum class Kind { None, FollowLink, SubmitForm };
    Kind kind = Kind::None;
    // The link's address, or the form's action (both as written in the page).
    std::string address;
    std::string method;  // of a form: "get" or "post"
    std::vector<std::pair<std::string, std::string>> fields;
};

PageAction defaultActionOf(const HtmlPage::ElementPtr& element);

}  // namespace ui
