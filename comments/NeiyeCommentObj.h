#pragma once

#include "core/BaseObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NeiyeCommentObj;
using NeiyeCommentList = std::vector<std::shared_ptr<NeiyeCommentObj>>;

// One user comment of the comment lists of the inside, picture and mall pages, read from the
// comment server's JSON dictionary. Replies are records of the same type. A text field the
// dictionary does not hold (or holds as null) stays absent.
class NeiyeCommentObj : public BaseObject {
public:
    // Replies deeper than this are attached, flattened in reading order, at this level, so a
    // hostile answer cannot nest records without bound.
    static constexpr int kMaxReplyDepth = 32;

    void initContentWithDic(const fnd::Json& dic) override;
    // One record per dictionary element of the array (each built by initContentWithDic), in order;
    // other elements are skipped.
    static NeiyeCommentList getChildList(const fnd::Json& array);

    std::optional<std::string> commentID;
    std::optional<std::string> commentParentID;
    std::string commentContent;
    std::optional<std::string> commentCreatetime;
    std::optional<std::string> commentUpdatetime;
    // The age of commentCreatetime when the record was read ("刚刚", "5分钟前", ...).
    std::string commentShowTime;
    std::optional<std::string> commentUsername;
    std::optional<std::string> commentUserid;
    std::optional<std::string> commentMUID;
    std::optional<std::string> commentUserinfo;
    std::optional<std::string> commentFigureurl;
    std::optional<std::string> commentDevice;
    std::optional<std::string> commentSysver;
    std::optional<std::string> commentAppver;
    std::optional<std::string> commentIP;
    std::optional<std::string> commentStatus;
    std::optional<std::string> commentReport;
    std::optional<std::string> commentFilename;
    std::optional<std::string> commentUp;
    std::optional<std::string> commentDown;
    // Absent when the dictionary holds no "children" array.
    std::optional<NeiyeCommentList> commentChildlist;
    std::int64_t order_id = 0;
    std::int64_t room = 0;
    // Votes the user gave this comment in this run.
    bool commentDingState = false;
    bool commentCaiState = false;

private:
    void readOwnFields(const fnd::Json& dic);
    void readChildren(const fnd::Json& dic, int depth);
    static NeiyeCommentList childListAtDepth(const fnd::Json& array, int depth);
    static NeiyeCommentList flattenedReplies(const fnd::Json& array);
};
