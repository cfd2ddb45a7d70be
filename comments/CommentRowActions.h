#pragma once

#include <memory>
#include <string>

class InputTextView;
class NeiyeCommentObj;
namespace ui {
class ViewController;
}

// What the comment rows' handlers do on every page that lists comments.
namespace comment_rows {

// The user page of a comment's author, opened as a visitor: a forum user (a non-zero user id)
// on "bbs", an app user by the app id on "mobile". None in the alternative-host mode.
std::shared_ptr<ui::ViewController> userPageOfAuthor(const NeiyeCommentObj& comment);
// The input bar comes up for a reply: shown, following the keyboard, editing, its placeholder
// naming the author.
void beginReply(InputTextView& bar, const NeiyeCommentObj& comment);

// The address an item is shared under: articles ("/ios/" -> "/web/") or other items ("m/ios/"
// removed), with the content-file extension written ".htm".
std::string shareURL(const std::string& shareCurrentURL, bool article);

}  // namespace comment_rows
