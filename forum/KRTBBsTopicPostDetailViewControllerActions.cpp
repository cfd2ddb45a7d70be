// What a reader does with the posts of the topic page besides replying: votes, report, copy,
// read aloud, share a picture, the favourite, the poll, and the three popup menus.
#include "forum/KRTBBsTopicPostDetailViewController.h"

#include "PictureChannel/PictureShareContent.h"
#include "comments/IFlyMSCManager.h"
#include "comments/ReportViewController.h"
#include "core/AppConfig.h"
#include "core/HostTable.h"
#include "core/ImageWatermarks.h"
#include "forum/BBSListSupport.h"
#include "forum/ForumCountButtons.h"
#include "forum/HttpClientBBS.h"
#include "forum/KRTBBSReplyChildView.h"
#include "forum/KRTBBSTopicPostDetailUITableViewCell.h"
#include "net/HttpClient.h"
#include "news/KRTNewsVoteView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "ui/QVTableView.h"
#include "ui/ToastExtensions.h"
#include "web/QVUMengShareManager.h"

#include <cstdlib>

// ---- Menus ----

ui::PopupMenuItem KRTBBsTopicPostDetailViewController::itemWithName(const std::string& name,
                                                                  void (KRTBBsTopicPostDetailViewController::*sel)()) {
    // The item holds the page only weakly, so an open menu does not keep it alive and a press
    // after the page is gone does nothing. `sel` takes no arguments, and that parameter type picks
    // the overload of supportTouch and opposeTouch that has no button.
    const std::weak_ptr<KRTBBsTopicPostDetailViewController> weak = weakAs<KRTBBsTopicPostDetailViewController>();
    return {name, [weak, sel] {
                if (const auto self = weak.lock()) ((*self).*sel)();
            }};
}

gfx::Rect KRTBBsTopicPostDetailViewController::menuTarget(gfx::Point inNavigationView) {
    // The tap is measured in the navigation view but the menu is shown in this page's view, so the
    // difference of the two heights is taken off y. With a navigation view 800 high, a page 736
    // high and a tap at y 300, the target is 300 - 64 = 236. Without a navigation controller both
    // heights are the same and the point stays as it is.
    const auto navigation = navigationController();
    const double navigationHeight = navigation ? navigation->view()->frame().size.height : view()->frame().size.height;
    return {inNavigationView.x, inNavigationView.y - (navigationHeight - view()->frame().size.height), 0, 0};
}

void KRTBBsTopicPostDetailViewController::mainViewTapAction(ui::GestureRecognizer& tap) {
    const auto navigation = navigationController();
    const gfx::Point at = tap.locationInView(navigation ? navigation->view().get() : view().get());
    // Kept in `popupMenu`, apart from `rowMenu_`, because the page's imageClick handler and
    // canPerformAction dismiss this menu and leave a reply menu alone.
    popupMenu = ui::PopupMenu::create({itemWithName("顶", &KRTBBsTopicPostDetailViewController::supportTouch),
                                       itemWithName("踩", &KRTBBsTopicPostDetailViewController::opposeTouch),
                                       itemWithName("举报", &KRTBBsTopicPostDetailViewController::reportMainPressed)});
    popupMenu->setDelegate(weakAs<ui::PopupMenuDelegate>());
    popupMenu->showInView(view(), menuTarget(at));
}

// The items carry no post of their own: each action looks its post up when pressed. A caller
// therefore sets `indexPath`, and `childPostModel` for a quote, before it shows the menu.
void KRTBBsTopicPostDetailViewController::showPostMenu(gfx::Point at) {
    using Page = KRTBBsTopicPostDetailViewController;
    // Read once while the menu is built, so the title shows the speech state of that moment. Both
    // titles run the same action.
    const bool speaking = IFlyMSCManager::sharedManager()->currentSpeedState();
    rowMenu_ = ui::PopupMenu::create({itemWithName("顶", &Page::actionPraisePressed),
                                      itemWithName("踩", &Page::actionOpposPressed),
                                      itemWithName("回复", &Page::actionReplyPressed),
                                      itemWithName("分享", &Page::actionSharePressed),
                                      itemWithName("复制", &Page::actionCopyPressed),
                                      itemWithName(speaking ? "停止播放" : "语音播放", &Page::actionVoicePressed),
                                      itemWithName("举报", &Page::actionReportPressed)});
    rowMenu_->setDelegate(weakAs<ui::PopupMenuDelegate>());
    rowMenu_->showInView(view(), menuTarget(at));
}

void KRTBBsTopicPostDetailViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& at) {
    // Only the row is recorded here. With no quoted post set, menuPost falls through to the post
    // of this row's cell.
    indexPath = at;
    const auto navigation = navigationController();
    // The selection call brings no touch point, so it is read from the table's pan recognizer, in
    // the coordinates menuTarget expects.
    showPostMenu(table.panGestureRecognizer()->locationInView(navigation ? navigation->view().get() : view().get()));
}

void KRTBBsTopicPostDetailViewController::showQuoteMenu(ui::GestureRecognizer& tap,
                                                        const std::shared_ptr<KRTBBSTopicPostDetailUITableViewCell>& cell) {
    // Null when the cell has no post, and the menu's actions then turn to the row itself.
    childPostModel = cell->module() ? cell->module()->upost : nullptr;
    // The row is needed for a quote too: sharing draws the child view of the cell found through
    // `indexPath`.
    if (const auto at = tableView->indexPathForCell(*cell)) indexPath = at;
    const auto navigation = navigationController();
    showPostMenu(tap.locationInView(navigation ? navigation->view().get() : view().get()));
}

// Ends the quote's hold on the menu actions. Were it kept, the next menu opened from a plain row
// would still act on the post quoted before.
void KRTBBsTopicPostDetailViewController::popupMenuDidDisappear(ui::PopupMenu&) { childPostModel.reset(); }

bool KRTBBsTopicPostDetailViewController::canPerformAction(const std::string&, const std::shared_ptr<void>&) {
    const std::weak_ptr<KRTBBsTopicPostDetailViewController> weak = weakAs<KRTBBsTopicPostDetailViewController>();
    // The dismissal comes a quarter of a second later on the main loop, so the page and its menu
    // are looked up again then: either may be gone or already closed.
    fnd::RunLoop::main().postAfter(0.25, [weak] {
        const auto self = weak.lock();
        if (self && self->popupMenu && self->popupMenu->isVisible()) self->popupMenu->dismiss(false);
    }, this);
    // The web view stand-in has no edit actions of its own to offer.
    return false;
}

std::shared_ptr<KRTBBSTopicPostDetailUITableViewCell> KRTBBsTopicPostDetailViewController::cellAtIndexPath() const {
    // Null when no row was chosen, when there is no table, or when the table yields no cell of
    // this type for the row. Callers test for it.
    if (!indexPath || !tableView) return nullptr;
    return std::dynamic_pointer_cast<KRTBBSTopicPostDetailUITableViewCell>(tableView->cellForRowAtIndexPath(*indexPath));
}

std::shared_ptr<KRTBBSPostModel> KRTBBsTopicPostDetailViewController::menuPost() const {
    // A quoted post wins and needs no cell, while a row's post is reached only through its cell.
    if (childPostModel) return childPostModel;
    const auto cell = cellAtIndexPath();
    return cell ? cell->module() : nullptr;
}

// ---- Votes ----

void KRTBBsTopicPostDetailViewController::supportTouch() {
    // Sends the button's own touch event, so the menu item takes the same path as a finger on the
    // button: the target set in addHeadButtons, then headVote with that button.
    if (supportButton) supportButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}

void KRTBBsTopicPostDetailViewController::opposeTouch() {
    if (opposeButton) opposeButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}

void KRTBBsTopicPostDetailViewController::supportTouch(const std::shared_ptr<ui::Button>& button) { headVote("support", button); }

void KRTBBsTopicPostDetailViewController::opposeTouch(const std::shared_ptr<ui::Button>& button) { headVote("against", button); }

void KRTBBsTopicPostDetailViewController::sendVote(const KRTBBSPostModel& post, const std::string& doWhat,
                                                   const std::shared_ptr<ui::Button>& button, bool loginOnRefusal) {
    const std::weak_ptr<KRTBBsTopicPostDetailViewController> weak = weakAs<KRTBBsTopicPostDetailViewController>();
    // The request names the post by topic and pid. The callback keeps the button alive until the
    // answer but holds the page weakly, so an answer that comes after the page is gone is dropped.
    HttpClientBBS::postUpAndDownByTid(post.tid, post.pid, doWhat, [weak, button, loginOnRefusal](int state, HttpClient& client) {
        const auto self = weak.lock();
        if (!self || state != HttpClient::kStateSuccess) return;
        const auto answer = KRTBBSModel::fromClient(client);
        if (!answer) return;
        // Status 1 raises the count, and only if a button was passed. Status -1 opens the login
        // page only for callers that asked for it. The server's message is shown in either case,
        // and for other statuses as well.
        if (answer->status == 1 && button) forum_count_buttons::raiseCount(*button);
        if (answer->status == -1 && loginOnRefusal) bbsPushLogin(*self);
        showToast(*self, fnd::Json(answer->mesg));
    });
}

void KRTBBsTopicPostDetailViewController::headVote(const std::string& doWhat, const std::shared_ptr<ui::Button>& button) {
    if (!button || !headBbsPostModel) return;
    // The picture reacts at once, before the request is sent; the count beside it waits for the
    // server to accept the vote.
    forum_count_buttons::popPicture(*button);
    sendVote(*headBbsPostModel, doWhat, button, false);
}

void KRTBBsTopicPostDetailViewController::replyVote(const std::shared_ptr<KRTBBSPostModel>& post,
                                                    const std::string& doWhat, const std::shared_ptr<ui::Button>& button) {
    // `post` is dereferenced without a test, so the caller must pass one. Unlike head and menu
    // votes, this path opens the login page on status -1.
    sendVote(*post, doWhat, button, true);
}

void KRTBBsTopicPostDetailViewController::menuVote(const std::string& doWhat) {
    // A quoted post's vote only shows the answer; a row's raises the count on its button.
    const auto quoted = childPostModel;
    const auto cell = quoted ? nullptr : cellAtIndexPath();
    // Post and button come from the same cell, so the count raised belongs to the row voted on.
    // When neither a quote nor a cell is found, no request goes out.
    const auto post = quoted ? quoted : cell ? cell->module() : nullptr;
    if (!post) return;
    std::shared_ptr<ui::Button> button;
    if (cell) button = doWhat == "support" ? cell->supportButton() : cell->opposeButton();
    sendVote(*post, doWhat, button, false);
}

void KRTBBsTopicPostDetailViewController::actionPraisePressed() { menuVote("support"); }

void KRTBBsTopicPostDetailViewController::actionOpposPressed() { menuVote("against"); }

// ---- Report, copy, read aloud ----

void KRTBBsTopicPostDetailViewController::reportMainPressed() {
    const auto navigation = navigationController();
    if (!navigation) return;
    auto report = ui::ViewController::create<ReportViewController>();
    // Reports the head post whichever row was chosen last; both the head menu and the report
    // button under the page end here.
    report->setBbsPostModel(headBbsPostModel);
    navigation->pushViewController(report, true);
}

void KRTBBsTopicPostDetailViewController::actionReportPressed() {
    const auto navigation = navigationController();
    if (!navigation) return;
    auto report = ui::ViewController::create<ReportViewController>();
    report->setBbsPostModel(menuPost());
    navigation->pushViewController(report, true);
}

void KRTBBsTopicPostDetailViewController::actionCopyPressed() {
    const auto post = menuPost();
    if (!post) return;
    svc::Pasteboard::generalPasteboard().setString(post->message);
    showToast(*this, fnd::Json("剪切成功"));
}

void KRTBBsTopicPostDetailViewController::actionVoicePressed() {
    const auto post = menuPost();
    if (!post) return;
    const auto speech = IFlyMSCManager::sharedManager();
    // The speech engine is set up before each start, not once for the page.
    speech->setupSpeech();
    speech->onStartWithSpeedText(post->message);
}

// ---- Sharing a picture ----

void KRTBBsTopicPostDetailViewController::actionSharePressed() {
    const auto cell = cellAtIndexPath();
    // For a quote only the quoted part of the cell is drawn. The return stands outside the inner
    // test, so a missing child view shares nothing instead of falling through to the whole row.
    if (childPostModel) {
        if (cell && cell->childView()) shareActionWithCutView(cell->childView());
        return;
    }
    if (cell) shareActionWithCutView(cell);
}

void KRTBBsTopicPostDetailViewController::shareActionWithCutView(const std::shared_ptr<ui::View>& cut) {
    if (!cut) return;
    const gfx::Rect bounds = cut->bounds();
    gfx::DrawingContext context(bounds.size, cut->layer()->contentsScale(), true);
    // The white ground must be painted before the layer is drawn: transparent parts of the view
    // then come out white, and a later fill would cover the picture.
    context.setFillColor(gfx::Color::white());
    context.fillRect({0, 0, bounds.size.width, bounds.size.height});
    cut->layer()->renderInContext(context);
    const gfx::Image picture = imageWithStringWaterMark(context.makeImage(), "Quorvex", gfx::Point{0, 0}, gfx::Color::gray(),
                                                        AppConfig::sharedManager().fontBigSystem());
    // The link leads to the topic even when the picture shows one reply. The cast matches the `%d`
    // in the format, since `tid_` is a long. Topic 1234 gives
    // "/mobile/topic.html?tid=1234#from_ios" after the host.
    const std::string link = HostTable::shared().host("forum") +
                             fnd::stringWithFormat("/mobile/topic.html?tid=%d#from_ios", static_cast<int>(tid_));
    QVUMengShareManager::shareInstance()->handleUMSocialShareWithImage(
        picture, headBbsPostModel ? std::optional<std::string>(headBbsPostModel->subject) : std::nullopt,
        pictureShareContent(), std::nullopt, link);
}

// ---- Favourite and poll ----

void KRTBBsTopicPostDetailViewController::collectTouch(const std::shared_ptr<ui::Button>& button) {
    if (!button || !headBbsPostModel) return;
    // The button's title is what decides: "收藏" adds the favourite, any other title removes it. The
    // answer below writes the same texts, so a change of wording has to be made in both places.
    const bool adding = button->titleForState(ui::ControlStates::Normal).value_or("") == "收藏";
    const std::weak_ptr<KRTBBsTopicPostDetailViewController> weak = weakAs<KRTBBsTopicPostDetailViewController>();
    // One handler serves both requests. `adding` is fixed at the tap, so the answer is applied to
    // what was asked for, whatever the title says by then.
    auto answered = [weak, button, adding](int state, HttpClient& client) {
        const auto self = weak.lock();
        if (!self || state != HttpClient::kStateSuccess) return;
        const auto answer = KRTBBSModel::fromClient(client);
        if (!answer) return;
        if (answer->status == 1) {
            // Kept on the page as well as in the title, because a head view rebuilt after a
            // rotation takes its state from `isFav`.
            self->isFav = adding ? 1 : 0;
            button->setTitle(std::string(adding ? "已收藏" : "收藏"), ui::ControlStates::Normal);
        } else if (answer->status == -1) {
            bbsPushLogin(*self);
        }
        showToast(*self, fnd::Json(answer->mesg));
    };
    if (adding) {
        HttpClientBBS::addfavoriteById(headBbsPostModel->tid, "tid", headBbsPostModel->subject, "", answered);
    } else {
        HttpClientBBS::cancleFavoriteById(headBbsPostModel->tid, "tid", answered);
    }
}

void KRTBBsTopicPostDetailViewController::forumVote(const std::vector<std::string>& options) {
    const std::int64_t topic = headBbsPostModel ? headBbsPostModel->tid : 0;
    const std::weak_ptr<KRTBBsTopicPostDetailViewController> weak = weakAs<KRTBBsTopicPostDetailViewController>();
    HttpClientBBS::requestBBSVoteWithTid(topic, options, [weak](int state, HttpClient& client) {
        const auto self = weak.lock();
        // The start state has to leave first: the next test treats everything but success as a
        // failure and would show "投票失败" as soon as the request began.
        if (!self || state == HttpClient::kStateStart) return;
        const fnd::Json& answer = client.response.response;
        if (state != HttpClient::kStateSuccess || !answer.is_object()) {
            showToast(*self, fnd::Json("投票失败"));
            return;
        }
        const fnd::Json status = answer.value("status", fnd::Json());
        // The status may come as a number or as text, so 1 and "1" both count as accepted. Text
        // without a leading number reads as 0, and so do other types and a missing status.
        const long code = status.is_number() ? status.get<long>()
                          : status.is_string() ? std::atol(status.get<std::string>().c_str()) : 0;
        if (code == 1 && self->voteView) {
            // The answer carries one poll as an object while the parser is given a list, so
            // {"data": {...}} is wrapped into {"data": [{...}]} first. The first parsed entry then
            // goes into a fresh model marked "forumVote".
            const auto poll = KRTNewsVoteModels::fromJson(fnd::Json{{"data", fnd::Json::array({answer.value("data", fnd::Json::object())})}});
            KRTNewsVoteModels models;
            models.info = "forumVote";
            if (poll && !poll->data.empty()) models.data.push_back(poll->data.front());
            self->voteView->setNewsVoteModels(models);
        }
        // The toast is given text in either case: a message that is not a string is written out as
        // JSON, so a number 5 shows as "5". It appears whether or not the vote was accepted.
        const fnd::Json mesg = answer.value("mesg", fnd::Json(""));
        showToast(*self, mesg.is_string() ? mesg : fnd::Json(mesg.dump()));
    });
}
