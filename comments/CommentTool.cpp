/*
 * Loads hot and newest comments, posts comments and replies, and sends votes, keeping the lists in
 * public members that the owner reads. A list request picks its members through kindOfType, marks
 * the state as loading, and looks the members up again when the answer comes. List and count
 * answers hold the engine weakly: if it is gone nothing is stored, yet the caller's blocks still
 * run. When commentVersion is 2, requestCommentNewsNumFeedback supplies the page that the first
 * newest request asks for, so its answer has to come first.
 */
#include "comments/CommentTool.h"

#include "comments/CommentHttpHalper.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/StripNulls.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/date/Date.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/animation/KeyframeAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/hud/Toast.h"
#include "ui/ToastExtensions.h"

#include <utility>

// The engine must be owned by a shared_ptr, because the requests call weak_from_this; without an
// owner their answers would find no engine and store nothing. The constructor is protected, which
// rules out make_shared here.
std::shared_ptr<CommentTool> CommentTool::create() {
    std::shared_ptr<CommentTool> tool(new CommentTool());
    tool->init();
    return tool;
}

CommentTool::~CommentTool() = default;

void CommentTool::init() {
    commentStateJijin = kStateNotAsked;
    commentStateLuxiang = kStateNotAsked;
}

// Returns raw pointers into this engine, valid only while it lives. The live kind has no newest
// list and no page counter and shares the file name of kind 2, so callers test the pointer they
// need before using the others.
CommentTool::Kind CommentTool::kindOfType(int type) {
    switch (type) {
        case kCommentTypeLive:
            return {&commentQuorvex, nullptr, &commentStateQuorvex, nullptr, &commentFilenameJijin};
        case kCommentTypeJijin:
            return {&commentJijingHot, &commentJijing, &commentStateJijin, &commentPageJijin, &commentFilenameJijin};
        case kCommentTypeLuxiang:
            return {&commentLuxiangHot, &commentLuxiang, &commentStateLuxiang, &commentPageLuxiang,
                    &commentFilenameLuxiang};
        default:
            return {};
    }
}

// Block order: beginBlock before the request, feedBackBlcok first on any answer, then either
// successBlock or failBlock. For an unknown kind none of them runs.
void CommentTool::requestHotCommentWithCommentType(int type, Block beginBlock, Block feedBackBlcok,
                                                   Block successBlock, FailBlock failBlock) {
    const Kind kind = kindOfType(type);
    if (!kind.hot) return;
    *kind.state = kStateLoading;
    if (beginBlock) beginBlock();
    CommentHttpHalper::getHotCommentWithFilename(
        stripNullWithString(*kind.filename),
        [weak = weak_from_this(), type, feedBackBlcok = std::move(feedBackBlcok), successBlock = std::move(successBlock),
         failBlock = std::move(failBlock)](std::optional<NeiyeCommentList> list, bool success,
                                           std::optional<fnd::Error> error) {
            if (feedBackBlcok) feedBackBlcok();
            const auto self = weak.lock();
            if (success) {
                if (self) {
                    // Looked up again from the type, since pointers captured at request time would
                    // dangle if the engine were destroyed before the answer.
                    const Kind kind = self->kindOfType(type);
                    *kind.state = kStateLoaded;
                    *kind.hot = list.value_or(NeiyeCommentList{});
                }
                if (successBlock) successBlock();
            } else {
                if (self) *self->kindOfType(type).state = kStateFailed;
                if (failBlock) failBlock(error);
            }
        });
}

// Pages run downwards, from the newest to page 0. With commentVersion 2 the counter holds the page
// to ask for next; otherwise it holds the page last served, and the next older one is counter - 1.
// For example, after page 5 was served the next request asks for 4.
void CommentTool::requestNewestCommentWithState(bool state, int type, Block beginBlock, Block feedBackBlcok,
                                                Block successBlock, FailBlock failBlock) {
    const Kind kind = kindOfType(type);
    if (!kind.newest) return;
    // While the flag is up this overwrites the counter on every call, so progress made by earlier
    // paging is dropped.
    if (scrollToAssignCommentPosition) *kind.page = commentPageJump;
    const bool cacheFiles = AppConfig::sharedManager().commentVersion == 2;
    // Outside the cache-file mode -1 stands for the first page, whatever the counter says. In
    // cache-file mode `state` does not affect the page asked for, only whether the list is emptied
    // on arrival.
    const std::int64_t page = cacheFiles ? *kind.page : (state ? -1 : *kind.page - 1);
    // The check needs !state because -1 is a valid request for the first page. At the end of the
    // list successBlock runs alone, without beginBlock or feedBackBlcok.
    if (!state && page < 0) {
        // No older page: nothing is asked and the state stays.
        if (successBlock) successBlock();
        return;
    }
    *kind.state = kStateLoading;
    if (beginBlock) beginBlock();
    CommentHttpHalper::getNewestCommentWithFilename(
        stripNullWithString(*kind.filename), std::to_string(page),
        [weak = weak_from_this(), type, first = state, feedBackBlcok = std::move(feedBackBlcok),
         successBlock = std::move(successBlock), failBlock = std::move(failBlock)](
            std::optional<NeiyeCommentList> list, std::int64_t pageServed, std::optional<std::string> total,
            bool success, std::optional<fnd::Error> error) {
            if (feedBackBlcok) feedBackBlcok();
            const auto self = weak.lock();
            if (!success) {
                if (self) *self->kindOfType(type).state = kStateFailed;
                if (failBlock) failBlock(error);
                return;
            }
            if (self) {
                const Kind kind = self->kindOfType(type);
                *kind.state = kStateLoaded;
                // An answer with a total also sets the counter to the page served. One without a
                // total steps the counter down: starting at 7, the next request in cache-file mode
                // asks for 6, and after page 0 the counter is -1, which ends the paging.
                if (total) {
                    (type == kCommentTypeLuxiang ? self->commentCountLuxiang : self->commentCountJiJing) = total;
                    *kind.page = pageServed;
                } else {
                    *kind.page -= 1;
                }
                // The old entries go only once the new page has arrived, so they stay in place
                // during loading and after a failure.
                if (first) kind.newest->clear();
                if (list) kind.newest->insert(kind.newest->end(), list->begin(), list->end());
            }
            // Runs last, so the block already sees the new list, state and counter.
            if (successBlock) successBlock();
        });
}

void CommentTool::requestCommentNewsNumFeedback(CountBlock block, int type) {
    const bool replay = type == kCommentTypeLuxiang;
    CommentHttpHalper::commentGetCommentNumWithFilename(
        replay ? commentFilenameLuxiang : commentFilenameJijin,
        [weak = weak_from_this(), replay, block = std::move(block)](std::optional<std::string> count,
                                                                   std::int64_t startPage, bool success) {
            // Only the cache-file mode takes its start page from here; in the other mode the
            // newest answers set the counter themselves.
            if (success && AppConfig::sharedManager().commentVersion == 2) {
                if (const auto self = weak.lock()) (replay ? self->commentPageLuxiang : self->commentPageJijin) = startPage;
            }
            // A failed request reports no count, even if the answer carried one.
            if (block) block(success ? count : std::nullopt);
        });
}

// Takes a page option, not a request kind, and the numbers overlap: 4 is the highlight tab here
// but the replay kind in kindOfType. The live option has no newest list and gives null. The
// pointer refers to the engine's own list, so changes through it are seen by everyone sharing the
// engine.
NeiyeCommentList* CommentTool::currentNewestCommentWithOpention(int option) {
    switch (option) {
        case kOptionJijin:
        case kOptionReport:
        case kOptionComment:
            return &commentJijing;
        case kOptionReplay:
        case kOptionReplayComment:
            return &commentLuxiang;
        default:
            return nullptr;
    }
}

NeiyeCommentList* CommentTool::currentHotCommentWithOpention(int option) {
    switch (option) {
        case kOptionLive:
            return &commentQuorvex;
        case kOptionJijin:
        case kOptionReport:
        case kOptionComment:
            return &commentJijingHot;
        case kOptionReplay:
        case kOptionReplayComment:
            return &commentLuxiangHot;
        default:
            return nullptr;
    }
}

// Empties both replay lists and leaves the state waiting for a tap instead of not asked. The page
// counter, count and file name keep their values.
void CommentTool::cleanLuxiangCommentData() {
    commentLuxiangHot = NeiyeCommentList{};
    commentLuxiang = NeiyeCommentList{};
    commentStateLuxiang = kStateWaitingForTap;
}

// The answer ends in one of three ways: success, a refusal with a message, which also goes to
// feedbackBlock but with false, or no message at all, which goes to failBlock. The answer does not
// use the engine, so a reply is recorded even after the engine is gone.
void CommentTool::requestSendWithPostParameter(const fnd::Json& postParameter,
                                               const std::shared_ptr<NeiyeCommentObj>& replayItem, Block beginBlock,
                                               SendFeedbackBlock feedbackBlock, FailBlock failBlock,
                                               const std::string& contentStr) {
    kit::Analytics::shared().event("neiye_comment_send");
    if (beginBlock) beginBlock();
    // Anything but an object is replaced by an empty one, because the field lookups in the answer
    // need an object.
    const fnd::Json fields = postParameter.is_object() ? postParameter : fnd::Json::object();
    CommentHttpHalper::commentSendWithDicParameter(
        fields, [fields, replayItem, contentStr, feedbackBlock = std::move(feedbackBlock),
                 failBlock = std::move(failBlock)](std::optional<std::string> info, bool success,
                                                   std::optional<fnd::Error> error, std::optional<std::string> act,
                                                   std::optional<std::string> roomId, std::string commentId) {
            if (success) {
                if (replayItem) {
                    // Built locally so that the reply can be shown without loading the list again.
                    // The text is contentStr rather than the posted "content", the id comes from
                    // the answer, and both vote counts start at 0.
                    const fnd::Json reply = {
                        {"filename", stripNullWithString(fields.value("file", fnd::Json()))},
                        {"createtime", Common::getDateStringFromDate(fnd::Date::now())},
                        {"content", contentStr},
                        {"id", commentId},
                        {"username", stripNullWithString(fields.value("username", fnd::Json()))},
                        {"down", "0"},
                        {"up", "0"},
                    };
                    // The child list may be absent, so a copy or an empty list is extended and
                    // then stored back.
                    NeiyeCommentList replies = replayItem->commentChildlist.value_or(NeiyeCommentList{});
                    replies.push_back(BaseObject::create<NeiyeCommentObj>(reply));
                    replayItem->commentChildlist = std::move(replies);
                }
                if (feedbackBlock) feedbackBlock(info, true, act, roomId);
            } else if (info) {
                if (feedbackBlock) feedbackBlock(info, false, act, roomId);
            } else if (failBlock) {
                failBlock(error);
            }
        });
}

void CommentTool::requestCommentUpEventRequestWithTopBtn(const std::shared_ptr<ui::Button>& topBtn,
                                                         const std::shared_ptr<NeiyeCommentObj>& commentID) {
    sendVote(topBtn, commentID, true);
}

void CommentTool::requestCommentDownEventRequestWithTopBtn(const std::shared_ptr<ui::Button>& topBtn,
                                                           const std::shared_ptr<NeiyeCommentObj>& commentID) {
    sendVote(topBtn, commentID, false);
}

void CommentTool::playVoteAnimation(ui::Button& button) {
    const auto& imageView = button.imageView();
    if (!imageView) return;
    auto animation = ui::KeyframeAnimation::animationWithKeyPath("transform.scale");
    animation->values = {0.1, 1.0, 1.5};
    animation->keyTimes = {0, 0.5, 0.8, 1.0};
    animation->calculationMode = ui::KeyframeAnimation::CalculationMode::Linear;
    imageView->layer()->addAnimation(animation, "");
}

// The button's selected state doubles as the "already voted" mark. The animation plays on every
// tap, but a tap on a selected button only shows a toast and sends nothing.
void CommentTool::sendVote(const std::shared_ptr<ui::Button>& button, const std::shared_ptr<NeiyeCommentObj>& record,
                           bool up) {
    if (!button) return;
    playVoteAnimation(*button);
    if (button->isSelected()) {
        ui::Toast::showText(up ? "请勿重复顶!" : "请勿重复踩!", 2.0);
        return;
    }
    // Selected before the answer arrives, so a second tap in the meantime does not send another
    // vote. A failed answer clears it again and the user can retry.
    button->setSelected(true);
    auto answer = [weakButton = std::weak_ptr<ui::Button>(button), record, up](std::string message,
                                                                             std::optional<std::string> count,
                                                                             bool success) {
        // The button is held weakly because its row may be gone by now, while the record is held
        // strongly and still gets the result.
        if (const auto button = weakButton.lock()) {
            button->setSelected(success);
            if (count) button->setTitle(*count, ui::ControlStates::Normal);
        }
        if (record) {
            // Without a count in the answer, the record and the title keep their old numbers; the
            // vote flag follows `success` either way.
            if (count) (up ? record->commentUp : record->commentDown) = *count;
            (up ? record->commentDingState : record->commentCaiState) = success;
        }
        showToast(message);
    };
    const std::string commentId = record ? record->commentID.value_or("") : "";
    if (up) {
        CommentHttpHalper::commentsSupportActionWithCommentID(commentId, std::move(answer));
    } else {
        CommentHttpHalper::commentTreadActionWithCommentID(commentId, std::move(answer));
    }
}
