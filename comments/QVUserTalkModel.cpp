/*
 * Turns two kinds of server record, a comment and a reply notice, into the one row type that the
 * comment cells show. A comment brings vote counts and may end up without a client line. A notice
 * leaves the votes unset but has a quote, a client line in either case and, if one was sent, a
 * note.
 */
#include "comments/QVUserTalkModel.h"

#include "comments/QVComment.h"
#include "comments/QVTalk.h"
#include "platform/foundation/format/StringWithFormat.h"

#include <cstdlib>

namespace {

// The leading decimal value of a text (white space and a sign allowed first); 0 without digits.
std::int64_t integerValueOf(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The client line of a comment: its device when known, else the platform family it names.
std::optional<std::string> commentSource(const QVComment& comment) {
    if (!comment.device.empty()) return fnd::stringWithFormat("来自%@", comment.device);
    // The tests run in order and the first match wins, so a platform text holding both "pc" and
    // "ios" counts as "pc".
    if (contains(comment.platform, "pc")) return std::string("来自Quorvex");
    if (contains(comment.platform, "ios")) return std::string("来自iOS客户端");
    if (contains(comment.platform, "android")) return std::string("来自Android客户端");
    return std::nullopt;
}

// A locked reply shows struck through in light grey.
gfx::AttributedString replyText(const QVTalkContent& content) {
    gfx::AttributedString text(content.c_content);
    if (content.status == "locked") {
        const gfx::TextRange whole{0, text.length()};
        text.setColor(whole, gfx::Color::lightGray());
        text.setStrikethrough(whole, true, gfx::Color::lightGray());
    }
    return text;
}

}  // namespace

QVUserTalkModel QVUserTalkModel::modelWithComment(const QVComment& comment) {
    QVUserTalkModel row;
    row.userName = comment.username;
    row.date = comment.createtime;
    row.content = gfx::AttributedString(comment.content);
    row.source = commentSource(comment);
    row.praiseNum = comment.up;
    row.disgustNum = comment.down;
    row.fileName = comment.filename;
    row.floor = comment.floor;
    // The id comes as text: "123" gives 123, an empty id 0.
    row.showId = integerValueOf(comment.commentId);
    return row;
}

QVUserTalkModel QVUserTalkModel::modelWithTalk(const QVTalk& talk) {
    QVUserTalkModel row;
    // A notice without content is treated as one with default content, so the row is still built
    // and the fields below need no null checks.
    const QVTalkContent content = talk.content.value_or(QVTalkContent{});
    row.userName = content.c_username;
    row.content = replyText(content);
    row.reply = "对\"" + content.p_content + "\"的回复";
    row.date = talk.createtime;
    if (!content.info.empty()) row.info = content.info;
    // A missing platform is searched as empty text and so gets the web wording.
    row.source = contains(talk.platform.value_or(""), "mobile") ? "来自手机客户端" : "来自网页";
    row.fileName = content.c_filename;
    row.floor = content.floor;
    row.showId = integerValueOf(content.p_id);
    return row;
}
