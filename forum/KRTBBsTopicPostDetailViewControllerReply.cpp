// Replying on the topic page: the reply bar, choosing what is answered, sending with pictures
// and showing the accepted reply at the top of its section.
#include "forum/KRTBBsTopicPostDetailViewController.h"

#include "core/Common.h"
#include "forum/BBSListSupport.h"
#include "forum/HttpClientBBS.h"
#include "forum/KRTBBSInputTextView.h"
#include "forum/KRTBBSTopicPostDetailUITableViewCell.h"
#include "net/HttpClient.h"
#include "net/QVAccount.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"
#include "ui/QVTableView.h"
#include "ui/ToastExtensions.h"
#include "ui/UIPlaceHolderTextView.h"

// The bar is 44 high and sits on the bottom edge: in a view 600 high it starts at y 556, and the
// flexible top margin keeps it there when the height changes. Both handlers hold the controller
// weakly, so handlers stored in a bar that the controller owns don't keep it alive; once it is
// gone they do nothing.
void KRTBBsTopicPostDetailViewController::initInputBox() {
    const gfx::Rect bounds = view()->bounds();
    inputBox = KRTBBSInputTextView::create({0, bounds.size.height - 44, bounds.size.width, 44});
    inputBox->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    inputBox->setVc(sharedAs<ui::ViewController>());
    const std::weak_ptr<KRTBBsTopicPostDetailViewController> weak = weakAs<KRTBBsTopicPostDetailViewController>();
    inputBox->setSendBlock([weak](const std::string& text, const std::vector<gfx::Image>& images) {
        if (const auto self = weak.lock()) self->sendReply(text, images);
    });
    inputBox->setEditState([weak](bool editing) {
        const auto self = weak.lock();
        // Only the end of editing with an empty field restores the general hint. With a draft left
        // in the field, the hint naming the author stays, matching the reply still being written.
        if (!self || editing || !self->inputBox) return;
        if (self->inputBox->textView()->text().empty()) self->setReplyPlaceholder("说点什么吧");
    });
    inputBox->addNotifition();
    inputBox->setHidden(false);
    view()->addSubview(inputBox);
}

void KRTBBsTopicPostDetailViewController::setReplyPlaceholder(const std::string& text) {
    // The text is remembered even when there is no bar yet or its field is of another type, so
    // replyPlaceholder_ holds the last hint asked for.
    replyPlaceholder_ = text;
    if (!inputBox) return;
    if (const auto field = std::dynamic_pointer_cast<UIPlaceHolderTextView>(inputBox->textView())) {
        field->placeholder = text;
        if (field->placeHolderLabel) field->placeHolderLabel->setText(text);
    }
}

void KRTBBsTopicPostDetailViewController::replyToPost(const std::shared_ptr<KRTBBSPostModel>& post,
                                                      const ui::IndexPath& at) {
    // The login check comes before any change, so a logged-out tap leaves the previous target and
    // the bar untouched.
    if (!QVAccount::isLogined()) {
        bbsPushLogin(*this);
        return;
    }
    // sendReply() reads both values later: currentPid goes out with the request as the post being
    // answered, and indexPath helps decide which list receives the new reply.
    currentPid = post->pid;
    indexPath = at;
    inputBox->setHidden(false);
    inputBox->textView()->becomeFirstResponder();
    setReplyPlaceholder(fnd::stringWithFormat("对%@进行回复", post->author));
}

void KRTBBsTopicPostDetailViewController::actionReplyPressed() {
    // The bar asks for a login itself when editing begins.
    inputBox->textView()->becomeFirstResponder();
    const auto post = menuPost();
    // Without a menu post the field has still been asked for focus, but currentPid and the hint
    // keep their earlier values. Unlike replyToPost(), this path leaves indexPath alone.
    if (!post) return;
    currentPid = post->pid;
    setReplyPlaceholder(fnd::stringWithFormat("对%@进行回复", post->author));
    inputBox->setHidden(false);
}

// Checks login and text, sends the reply, then handles the answer in the callback. Text is
// required even when pictures are attached. The waiting view goes up only after both checks pass,
// so the early returns have nothing to take down.
void KRTBBsTopicPostDetailViewController::sendReply(const std::string& text, const std::vector<gfx::Image>& images) {
    if (!QVAccount::isLogined()) {
        inputBox->textView()->resignFirstResponder();
        showToast(*this, fnd::Json("请登录后再操作"));
        return;
    }
    if (text.empty()) {
        showToast(*this, fnd::Json("没有输入内容"));
        return;
    }
    // uploadArray() builds its parts from this field, so it has to be filled before the request is
    // started.
    currentimageArray = images;
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    // Before the first page there is no head post yet: the reply still goes to this topic.
    const std::int64_t topic = headBbsPostModel ? headBbsPostModel->tid : tid_;
    // The strong reference keeps the controller, its lists and its table alive until the callback
    // is released, even if the page is closed meanwhile. The bar is held weakly, which is why it
    // is locked and tested before use.
    const auto self = sharedAs<KRTBBsTopicPostDetailViewController>();
    const std::weak_ptr<KRTBBSInputTextView> bar = inputBox;
    HttpClientBBS::sendReplyByTid(topic, currentPid, text, sharedAs<HttpClientParam>(), [self, bar](int state, HttpClient& client) {
        // The callback also runs for the start state; returning here keeps the waiting view up
        // until there is a result.
        if (state == HttpClient::kStateStart) return;
        Common::hideWaitingOnViewControl(self->sharedAs<ui::ViewController>());
        if (state == HttpClient::kStateFailure) {
            showToast(*self, fnd::Json(HttpClient::disposeMessage(
                                 client.requestHTTPError ? client.requestHTTPError->localizedDescription : "")));
            return;
        }
        const auto model = KRTBBSModel::fromClient(client);
        if (!model) return;
        const auto box = bar.lock();
        if (box) box->textView()->resignFirstResponder();
        // The draft and its pictures are cleared only for status 1. After a failure, an unreadable
        // answer or another status they stay in the bar, so the user can send again.
        if (model->status == 1) {
            if (box) {
                box->textView()->setText("");
                box->resetInputTextFrame(0.5);
                box->clearImageViews();
            }
            if (model->data && model->data->list) {
                // The reply joins the hot list only if the page has hot posts and an index path is
                // set outside section 1. With hot posts, answering a row in section 0 gives
                // hotPosts; section 1, or no index path, gives topicPosts.
                const bool toHot = self->isHaveHotPosts && self->indexPath && self->indexPath->section != 1;
                auto& posts = toHot ? self->hotPosts : self->topicPosts;
                // Inserting at the front puts the new reply first in its section; the reload below
                // must follow it so that the table's rows match the changed list.
                posts.insert(posts.begin(), model->data->list);
            }
            self->tableView->reloadData();
        } else if (model->status == -1) {
            bbsPushLogin(*self);
        }
        // Reached for every status once a model was read, so the server's message is shown after a
        // success and also on top of the login request.
        showToast(*self, fnd::Json(model->mesg));
    });
}

// Turns currentimageArray into form parts in the same order, all under one field name. Two
// pictures become imgS0.jpg and imgS1.jpg; no pictures give an empty list.
std::vector<HttpClientUploadParam> KRTBBsTopicPostDetailViewController::uploadArray() const {
    std::vector<HttpClientUploadParam> parts;
    for (std::size_t index = 0; index < currentimageArray.size(); ++index) {
        const auto& picture = currentimageArray[index];
        auto data = picture.pngData();
        // PNG is tried first; JPEG at quality 0.8 is the fallback when no PNG data can be
        // produced.
        if (data.empty()) data = picture.jpegData(0.8);
        parts.push_back({std::move(data), "post_pic[]", fnd::stringWithFormat("imgS%ld.jpg", static_cast<long>(index)),
                         "image/jpg,image/gif,image/png,image/jpeg"});
    }
    return parts;
}
