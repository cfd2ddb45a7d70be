#pragma once

#include "comments/CommentActionMenus.h"
#include "comments/CommentRowActions.h"
#include "comments/InputTextView.h"
#include "platform/foundation/Json.h"
#include "ui/ToastExtensions.h"
#include "web/ShareAuthor.h"

#include <memory>
#include <string>

// The parts of a comment-menu host that every page listing comments fills alike from members of
// the same names: the bar shown for a reply and the reply target, toasts, the share title,
// author and link, and the two votes. Included by the pages' menu files only.
template <class Page>
void fillCommonCommentMenuHost(commentmenus::Host& host, const std::weak_ptr<Page>& weak) {
    host.page = weak;
    host.showInputBar = [weak] {
        const auto self = weak.lock();
        if (!self || !self->inputBox) return;
        self->inputBox->setHidden(false);
        self->inputBox->addNotifition();
    };
    host.replyTo = [weak](const std::shared_ptr<NeiyeCommentObj>& comment) {
        const auto self = weak.lock();
        if (!self || !comment) return;
        if (self->inputBox) comment_rows::beginReply(*self->inputBox, *comment);
        self->commentsMenuDidReplyComment = comment;
    };
    host.toast = [weak](const std::string& text) {
        const auto self = weak.lock();
        if (self && self->isViewLoaded()) showToast(*self, fnd::Json(text));
    };
    host.shareTitle = [weak] {
        const auto self = weak.lock();
        return self ? self->stitle : std::string();
    };
    host.shareAuthor = [weak] {
        const auto self = weak.lock();
        return self ? shareAuthorForFileName(self->filename) : std::string();
    };
    host.shareURL = [weak] {
        const auto self = weak.lock();
        return self ? self->commentShareURL() : std::string();
    };
    host.upVote = [weak](const auto& comment, const auto& button) {
        if (const auto self = weak.lock()) self->requestCommentsSupportWithCommentObj(comment, button);
    };
    host.downVote = [weak](const auto& comment, const auto& button) {
        if (const auto self = weak.lock()) self->requestCommentsTreadWithCommentObj(comment, button);
    };
}
