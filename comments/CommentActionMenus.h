#pragma once

#include <functional>
#include <memory>
#include <string>

class NeiyeCommentObj;
class QVCommentsTableViewCell;
namespace ui {
class Button;
class GestureRecognizer;
class TableView;
class View;
class ViewController;
struct IndexPath;
}  // namespace ui

// The edit menus of comment rows, shared by every page that lists comments in
// QVCommentsTableViewCell rows: the row menu ("顶", "踩", "复制", "回复", "分享", read aloud,
// "举报") for a selected row, and the quoted-comment menu ("复制", "分享", "回复", read aloud,
// "举报") for a tapped quoted reply inside a row. Showing a menu hands back the handler the page
// keeps as its pending menu handler; the page's seven menu actions go through chooseItem(),
// which calls that handler with the action's number. The read-aloud item says "停止播放" while
// a comment is being read and "语音播放" otherwise. After every action the menu's items are
// cleared.
namespace commentmenus {

enum Action { kCopy = 0, kShare = 1, kReply = 2, kReport = 3, kSpeech = 4, kUp = 5, kDown = 6 };

using Handler = std::function<void(int action)>;
using Vote = std::function<void(const std::shared_ptr<NeiyeCommentObj>&, const std::shared_ptr<ui::Button>&)>;

// What differs between the pages. Every function is optional.
struct Host {
    // The page: its view holds the row menu, its navigation stack takes the report page.
    std::weak_ptr<ui::ViewController> page;
    // Performs the page's menu action of that number (its commentItem... method).
    std::function<void(int action)> performItem;
    // Analytics events of copy, share, read aloud, up and down ("" sends none).
    std::string copyEvent, shareEvent, speechEvent, upEvent, downEvent;
    // The read-aloud action's name as the page's edit menu knows it.
    std::string speechAction = "commentItemSpeek:";
    // "回复": shows the input bar and lets it follow the keyboard, before the handler runs.
    std::function<void()> showInputBar;
    // Makes the comment the reply target: the bar's placeholder names its author and the bar
    // takes the keyboard.
    std::function<void(const std::shared_ptr<NeiyeCommentObj>&)> replyTo;
    // Before the report page is pushed.
    std::function<void()> willPushReport;
    std::function<void(const std::string&)> toast;
    // The item title (the snapshot's watermark and the shared content), the share author and link.
    std::function<std::string()> shareTitle, shareAuthor, shareURL;
    // The votes of the row's buttons.
    Vote upVote, downVote;
};

// The read-aloud item's title for the current reading state.
std::string speechItemTitle();

// Shows the row menu of the row at `indexPath` at the table's last touch; answers the handler.
Handler showRowMenu(const Host& host, ui::TableView& table, const ui::IndexPath& indexPath);
// Shows the quoted-comment menu of the tapped quoted reply (the recogniser's view) in `cell`.
// Answers no handler when the tapped view shows no comment.
Handler showQuotedMenu(const Host& host, ui::GestureRecognizer& tap, const std::weak_ptr<QVCommentsTableViewCell>& cell);

// One of the page's menu actions: its analytics event, the bar for a reply, then the handler.
void chooseItem(const Host& host, int action, const Handler& pending);

// Runs an action on a comment; `cell` is the row drawn for a share and holding the vote buttons.
void perform(const Host& host, int action, const std::shared_ptr<QVCommentsTableViewCell>& cell,
             const std::shared_ptr<NeiyeCommentObj>& comment);

}  // namespace commentmenus
