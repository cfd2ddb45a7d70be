/*
 * Opens a comment author's page, readies the input bar for a reply and rewrites an item's address
 * for sharing. The functions are independent of each other and keep no state.
 */
#include "comments/CommentRowActions.h"

#include "account/QVUserViewController.h"
#include "comments/InputTextView.h"
#include "comments/NeiyeCommentObj.h"
#include "core/AppConfig.h"
#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/controls/TextView.h"

#include <cstdlib>

namespace comment_rows {

std::shared_ptr<ui::ViewController> userPageOfAuthor(const NeiyeCommentObj& comment) {
    if (AppConfig::sharedManager().urlIsM245) return nullptr;
    const std::string userId = comment.commentUserid.value_or("");
    // atoll gives 0 for empty or non-numeric text as well as for "0", so all of these fall through
    // to the app id.
    if (std::atoll(userId.c_str()) != 0) return QVUserViewController::initWithUserId(userId, "bbs", false);
    return QVUserViewController::initWithUserId(comment.commentMUID.value_or(""), "mobile", false);
}

void beginReply(InputTextView& bar, const NeiyeCommentObj& comment) {
    bar.setHidden(false);
    bar.addNotifition();
    bar.setPlaceholder(fnd::stringWithFormat("对%@进行回复", comment.commentUsername.value_or("")));
    bar.textView->becomeFirstResponder();
}

std::string shareURL(const std::string& shareCurrentURL, bool article) {
    std::string address = stripNullWithString(fnd::Json(shareCurrentURL));
    address = article ? fnd::replaceAll(address, "/ios/", "/web/") : fnd::replaceAll(address, "m/ios/", "");
    const std::string htm = AppConfig::sharedManager().urlHtm;
    // With an empty setting the search text would be a bare ".", and every dot in the address
    // would become ".htm".
    if (!htm.empty()) address = fnd::replaceAll(address, "." + htm, ".htm");
    return address;
}

}  // namespace comment_rows
