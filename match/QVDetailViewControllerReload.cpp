// The inside page's table reload, comment locating and comment counts.
#include "match/QVDetailViewController.h"

#include "comments/CommentTool.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/table/IndexPath.h"
#include "platform/ui/theme/ThemeManager.h"
#include "ui/TableViewAlert.h"
#include "ui/ToastExtensions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <exception>

namespace {

// Missing, empty and "0" all read as no comments; a caller that must tell an unanswered count from
// a real zero has to look at the load state too.
bool reloadCountIsEmpty(const std::optional<std::string>& count) {
    return !count || count->empty() || *count == "0";
}

// Ranges in an attributed string count UTF-16 units while the string holds UTF-8 bytes. The first
// byte of each character gives its length in bytes, and a four-byte character takes two units:
// "评论12" is 8 bytes but 4 units. The text must be well-formed UTF-8.
std::size_t reloadUtf16Length(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

// The page is held weakly while the delay runs, so a call due after it has gone is skipped.
void reloadPostAfter(double delay, const std::weak_ptr<QVDetailViewController>& weak,
                     std::function<void(QVDetailViewController&)> call) {
    fnd::RunLoop::main().postAfter(delay, [weak, call = std::move(call)] {
        if (const auto self = weak.lock()) call(*self);
    });
}

}  // namespace

void QVDetailViewController::reloadTableViewData() {
    // The reload is posted to the main run loop, so code after a call to this can't count on the
    // table being up to date. A standard exception thrown while reloading is logged and stops
    // there.
    fnd::RunLoop::main().post(std::weak_ptr<QVDetailViewController>(sharedAs<QVDetailViewController>()),
                              [](QVDetailViewController& self) {
        try {
            self.reloadCurrentTable();
        } catch (const std::exception& exception) {
            fnd::log(fnd::stringWithFormat("exception %@", exception.what()));
        }
    });
}

void QVDetailViewController::reloadCurrentTable() {
    const auto table = pullV;
    if (!table) return;
    table->setPullTableIsRefreshing(false);
    table->setPullTableIsLoadingMore(false);
    table->setSeparatorInset({0, 0, 0, 0});

    const std::int64_t option = currentOpention;
    const bool jijinFirst = switchBtn && switchBtn->titleIndexInBtnV("集锦") == 0;
    // A starting style: the branch for 16 and 1024 below sets its own, so a change here doesn't
    // reach those two.
    const bool noSeparators = option == 4096 || (option == 8 && viewCtrlType != kNews) ||
                              (option == 4 && !jijinFirst && !isNewInsidePages());
    table->setSeparatorStyle(noSeparators ? ui::TableViewCellSeparatorStyle::None : ui::TableViewCellSeparatorStyle::SingleLine);

    const auto controller = sharedAs<ui::ViewController>();
    if (option == 4) {
        if (!listLinkArr.is_array() || listLinkArr.empty()) tableviewAlertWithText(*table, "暂无集锦", 1);
        else table->setBackgroundView(nullptr);
        Common::hideWaitingOnViewControl(controller);
    } else if (option == 16 || option == 1024) {
        // The notice needs the loaded state as well as an empty count, so a request still under
        // way doesn't show as having no comments.
        const bool empty = commentTool && reloadCountIsEmpty(commentTool->commentLuxiangNum) &&
                           commentTool->commentStateLuxiang == CommentTool::kStateLoaded;
        if (table->loadMoreView) table->loadMoreView->setHidden(empty);
        if (empty) {
            table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
            tableviewAlertWithText(*table, "暂无评论！", 2);
        } else {
            table->setBackgroundView(nullptr);
            table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
        }
        Common::hideWaitingOnViewControl(controller);
    } else if (option == 2048) {
        if (commentTool && !reloadCountIsEmpty(commentTool->commentJijinNum)) {
            // A live page with no room chosen hides the load-more view even though the count isn't
            // zero.
            const bool hide = viewCtrlType == kLive && !selectRoom.is_object();
            if (table->loadMoreView) table->loadMoreView->setHidden(hide);
        } else {
            if (table->loadMoreView) table->loadMoreView->setHidden(true);
            tableviewAlertWithText(*table, "暂无评论！", 2);
        }
    } else if (option != 64) {
        if (viewCtrlType == kNews || option != 8) table->setBackgroundView(nullptr);
    }
    table->reloadData();

    if (fnd::contains(currentTabTitle(), "评论") && commentTool && commentTool->scrollToAssignCommentPosition) {
        // The pause gives the reloaded rows time to settle before the scroll;
        // locateCommentInCurrentTable checks the tab again, as the user may have left it in the
        // meantime.
        reloadPostAfter(0.5, std::weak_ptr<QVDetailViewController>(sharedAs<QVDetailViewController>()),
                                       [](QVDetailViewController& self) { self.locateCommentInCurrentTable(); });
    }
}

void QVDetailViewController::locateCommentInCurrentTable() {
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    if (!pullV || !commentTool || !fnd::contains(currentTabTitle(), "评论")) return;
    const long lastSection = pullV->numberOfSections() - 1;
    if (lastSection < 0) return;
    const long rows = pullV->numberOfRowsInSection(lastSection);
    const bool rooms2 = rooms.is_array() && rooms.size() >= 2;
    const std::int64_t row = floorFromArray(rooms2 ? roomCommentList : commentTool->commentJijing);
    // When the row isn't in the table yet, both flags stay set, so the next reload under a comment
    // tab tries again.
    if (row >= rows) return;
    pullV->scrollToRowAtIndexPath(ui::IndexPath::forRow(static_cast<long>(row), lastSection), ui::TableViewScrollPosition::Top,
                                  true);
    // Both flags are cleared a quarter of a second after the scroll is started, so later reloads
    // don't pull the table back to this comment.
    reloadPostAfter(0.25, std::weak_ptr<QVDetailViewController>(sharedAs<QVDetailViewController>()),
                                   [](QVDetailViewController& self) {
        self.scrollToAssignCommentPosition_ = false;
        if (self.commentTool) self.commentTool->scrollToAssignCommentPosition = false;
    });
}

// Walks the replies depth first, each comment before its own replies: comment 5 with replies 6 and
// 8, where 6 has reply 7, gives 5, 6, 7, 8. A comment without an id adds an empty string.
std::vector<std::string> QVDetailViewController::discussIdsFromArray(const NeiyeCommentList& comments) {
    std::vector<std::string> ids;
    for (const auto& comment : comments) {
        if (!comment) continue;
        ids.push_back(comment->commentID.value_or(""));
        if (comment->commentChildlist) {
            const auto children = discussIdsFromArray(*comment->commentChildlist);
            ids.insert(ids.end(), children.begin(), children.end());
        }
    }
    return ids;
}

// Gives the index of the top-level comment that is showId_ or holds it at some depth among its
// replies. In a list of 10, 20 and 30, where 20 has reply 21, looking for 21 gives 1. Null entries
// are passed over but still count towards the index, and no match gives 0, the same as the first
// comment.
std::int64_t QVDetailViewController::floorFromArray(const NeiyeCommentList& comments) const {
    const std::string wanted = fnd::stringWithFormat("%ld", static_cast<long>(showId_));
    for (std::size_t index = 0; index < comments.size(); ++index) {
        const auto& comment = comments[index];
        if (!comment) continue;
        if (fnd::textLongLongValue(comment->commentID.value_or("")) == showId_) return static_cast<std::int64_t>(index);
        if (comment->commentChildlist) {
            const auto ids = discussIdsFromArray(*comment->commentChildlist);
            if (std::find(ids.begin(), ids.end(), wanted) != ids.end()) return static_cast<std::int64_t>(index);
        }
    }
    return 0;
}

// Turns a floor counted from 1 into a page counted from 0: with 20 to a page, floor 20 gives
// 19/20, cut to 0, and floor 21 gives 1. The test is written so that NaN is refused along with
// zero and negative sizes.
std::int64_t QVDetailViewController::commentPageOfFloor(std::int64_t floor, double sectionNum) {
    if (!(sectionNum > 0)) return 0;
    return static_cast<std::int64_t>(std::trunc(static_cast<double>(floor - 1) / sectionNum));
}

// Stores the count, then brings the right-hand button and the comment tab's title into line. A
// missing count still sets the button to zero comments but leaves the tabs as they are.
void QVDetailViewController::setSwitchBtnCommentBtnNumSmallSizeWithValue(const std::optional<std::string>& count,
                                                                         bool isVideo) {
    if (commentTool) (isVideo ? commentTool->commentLuxiangNum : commentTool->commentJijinNum) = count;
    if (rightCommentBtn) {
        const std::string title = !count || count->empty() ? "0条评论" : fnd::stringWithFormat("%@条评论", *count);
        rightCommentBtn->setTitle(title, ui::ControlStates::Normal);
        gfx::Rect frame = rightCommentBtn->frame();
        frame.size.width = gfx::TextMeasurer::current()->measure(title, gfx::Font::systemFont(12)).size.width + 10;
        rightCommentBtn->setFrame(frame);
    }
    // This has to stand before the early returns: delayShowRightBtn also starts the comment
    // locating, which would otherwise be lost when there is no count or no tab bar.
    reloadPostAfter(0.35, std::weak_ptr<QVDetailViewController>(sharedAs<QVDetailViewController>()),
                                   [](QVDetailViewController& self) { self.delayShowRightBtn(); });
    if (!count || !switchBtn) return;
    long commentIndex = -1;
    for (long i = 0; i < switchBtn->countsTitle(); ++i) {
        if (fnd::contains(switchBtn->titleofIndex(i), "评论")) commentIndex = i;
    }
    if (commentIndex >= 0) {
        if (const auto table = std::dynamic_pointer_cast<ui::TableView>(viewInScrollVIndex(commentIndex))) {
            table->setBackgroundView(nullptr);
            if (barrageAwaitsRoom()) tableviewAlertWithText(*table, "请在底部选择房间", 1);
        }
    }
    if (switchBtn->titleofIndex(0) != "录像" && switchBtn->currentTitle() == "录像") return;
    if (commentIndex < 0) return;
    // commentIndex counts from 0 while the buttons are asked for from 1, so tab 2 has button 3.
    const auto button = switchBtn->getBtnIndex(commentIndex + 1);
    if (!button) return;
    const std::string title = fnd::stringWithFormat("评论%@", *count);
    const bool night = ui::ThemeManager::sharedManager().isNight();
    const gfx::Color normal = night ? gfx::Color::fromHexString("#999999") : gfx::Color::rgba(33 / 255.0, 33 / 255.0, 33 / 255.0);
    const gfx::Color selected = gfx::Color::rgba(116 / 255.0, 181 / 255.0, 247 / 255.0);
    const auto titled = [&](const gfx::Color& color) {
        gfx::AttributedString text(title);
        const std::size_t length = reloadUtf16Length(title);
        text.setColor({0, length}, color);
        // The first two units are 评论, the rest the number: "评论128" has 5 units, split into 2 and
        // 3. As the title begins with those two characters, length - 2 can't fall below zero, even
        // for an empty count.
        text.setFont({0, 2}, AppConfig::sharedManager().fontNormalSystem());
        text.setFont({2, length - 2}, AppConfig::fontCustomWithSize(13));
        return text;
    };
    button->setAttributedTitle(titled(normal), ui::ControlStates::Normal);
    button->setAttributedTitle(titled(selected), ui::ControlStates::Selected);
    switchBtn->layout();
}

void QVDetailViewController::delayShowRightBtn() {
    if (rightCommentBtn) rightCommentBtn->setHidden(false);
    if (!scrollToAssignCommentPosition_ || !isNewInsidePages() || !commentTool) return;
    showToast(*this, fnd::Json("评论定位中..."));
    // The page to jump to and the flag are set before the segment choice and the delayed button
    // press, so both run with them in place.
    commentTool->commentPageJump = commentPageOfFloor(floor_, AppConfig::sharedManager().commentSectionNum());
    commentTool->scrollToAssignCommentPosition = true;
    currentDefaultSegmentOpention();
    reloadPostAfter(0.5, std::weak_ptr<QVDetailViewController>(sharedAs<QVDetailViewController>()),
                                   [](QVDetailViewController& self) { self.rightCommentBtnClick(); });
}

// Answers no until resultDic is an object; then a disable_comment that reads as 1 gives yes.
bool QVDetailViewController::disableComment() const {
    return resultDic.is_object() && fnd::jsonInteger(resultDic.value("disable_comment", fnd::Json())) == 1;
}
