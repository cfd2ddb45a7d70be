/*
 * Turns comment JSON into comment objects with their replies. Each record reads its own fields and
 * then its children, nesting them level by level until the depth limit. From there on, the
 * remaining replies are gathered into one flat list, so deeply nested input cannot drive the
 * recursion further. Entries that are not objects are skipped in both forms.
 */
#include "comments/NeiyeCommentObj.h"

#include "core/Common.h"
#include "core/HostTable.h"
#include "core/StripNulls.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/text/StringFunctions.h"

#include <utility>

namespace {

// Keeps a missing or null value apart from an empty text: the first two give no value, the last an
// empty string.
std::optional<std::string> commentTextField(const fnd::Json& dic, const char* key) {
    const auto found = dic.find(key);
    if (found == dic.end() || found->is_null()) return std::nullopt;
    return fnd::jsonAsText(*found);
}

// Smiley images arrive as absolute addresses on the comment-image and forum hosts; the cells
// show them from their relative names.
std::string withoutSmileyBases(std::string content) {
    const std::string bases[] = {HostTable::shared().host("commentImage") + "/smilies/",
                                 HostTable::shared().host("forum") + "/static/image/smiley/"};
    for (const auto& base : bases) {
        // With an empty host the base would be just "/smilies/", and removing that would damage
        // relative paths, so a base starting with a slash is skipped.
        if (base.front() != '/') content = fnd::replaceAll(content, base, "");
    }
    return content;
}

}  // namespace

void NeiyeCommentObj::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) {
        // Input that is not an object still gets a display time, which an empty date makes the
        // current one.
        commentShowTime = Common::currentDateDifferWithDatestr("");
        return;
    }
    readOwnFields(dic);
    readChildren(dic, 1);
}

void NeiyeCommentObj::readOwnFields(const fnd::Json& dic) {
    commentAppver = commentTextField(dic, "appver");
    commentContent = withoutSmileyBases(stripNullWithString(dic.value("content", fnd::Json())));
    commentCreatetime = commentTextField(dic, "createtime");
    commentDevice = commentTextField(dic, "device");
    commentDown = commentTextField(dic, "down");
    commentFilename = commentTextField(dic, "filename");
    commentID = commentTextField(dic, "id");
    commentIP = commentTextField(dic, "ip");
    commentParentID = commentTextField(dic, "parentid");
    commentReport = commentTextField(dic, "report");
    commentStatus = commentTextField(dic, "status");
    commentSysver = commentTextField(dic, "sysver");
    commentUp = commentTextField(dic, "up");
    commentUpdatetime = commentTextField(dic, "updatetime");
    commentUserid = commentTextField(dic, "userid");
    commentUserinfo = commentTextField(dic, "userinfo");
    // A missing name leaves the earlier one in place, whereas the other text fields are cleared
    // when their key is absent.
    if (auto name = commentTextField(dic, "username")) commentUsername = fnd::trimWhitespaceAndNewlines(*name);
    commentFigureurl = commentTextField(dic, "figureurl");
    commentMUID = commentTextField(dic, "m_uid");
    const auto orderId = dic.find("order_id");
    order_id = orderId == dic.end() ? 0 : fnd::jsonAsLongLong(*orderId).value_or(0);
    // A missing, unreadable or future time counts as now.
    commentShowTime = Common::currentDateDifferWithDatestr(commentCreatetime.value_or(""));
    const auto roomValue = dic.find("room");
    // A missing or null room keeps the member's value; one that is present but unreadable becomes
    // 0.
    if (roomValue != dic.end() && !roomValue->is_null()) room = fnd::jsonAsLongLong(*roomValue).value_or(0);
}

// The depth is that of this record, with 1 for a top-level comment. If the limit were 3, a top
// comment would nest its replies at level 2, and each of those would hold everything below it as
// one flat list. Without a children array the list is left untouched.
void NeiyeCommentObj::readChildren(const fnd::Json& dic, int depth) {
    const auto children = dic.find("children");
    if (children == dic.end() || !children->is_array()) return;
    commentChildlist = depth + 1 >= kMaxReplyDepth ? flattenedReplies(*children)
                                                   : childListAtDepth(*children, depth + 1);
}

NeiyeCommentList NeiyeCommentObj::getChildList(const fnd::Json& array) { return childListAtDepth(array, 1); }

NeiyeCommentList NeiyeCommentObj::childListAtDepth(const fnd::Json& array, int depth) {
    NeiyeCommentList list;
    if (!array.is_array()) return list;
    list.reserve(array.size());
    for (const auto& element : array) {
        if (!element.is_object()) continue;  // only dictionaries are comments
        auto record = std::make_shared<NeiyeCommentObj>();
        // Calls the base version by name. This class's own initContentWithDic would read the
        // children as if the record were at depth 1, and the limit would never take effect.
        record->BaseObject::initContentWithDic(element);
        record->readOwnFields(element);
        record->readChildren(element, depth);
        list.push_back(std::move(record));
    }
    return list;
}

// The replies of the deepest allowed level and everything below them, in reading order (a
// reply before its own replies), as records without replies. Walks with its own stack.
NeiyeCommentList NeiyeCommentObj::flattenedReplies(const fnd::Json& array) {
    NeiyeCommentList list;
    struct Position {
        // Points into the caller's JSON without copying it, so that JSON must stay unchanged
        // during the walk.
        const fnd::Json* array;
        std::size_t next;
    };
    std::vector<Position> stack{{&array, 0}};
    while (!stack.empty()) {
        auto& top = stack.back();
        if (top.next >= top.array->size()) {
            stack.pop_back();
            continue;
        }
        // The index moves on before any children are pushed, so the walk resumes at the next
        // sibling. For A with replies A1 and A2, followed by B, the list is A, A1, A2, B.
        const fnd::Json& element = (*top.array)[top.next++];
        if (!element.is_object()) continue;
        auto record = std::make_shared<NeiyeCommentObj>();
        record->readOwnFields(element);
        list.push_back(std::move(record));
        const auto children = element.find("children");
        // Pushing may move the stack's storage and invalidate the top reference, so top must not
        // be used after this line.
        if (children != element.end() && children->is_array()) stack.push_back({&*children, 0});
    }
    return list;
}
