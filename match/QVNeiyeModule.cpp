/*
 * Fills the model from a JSON object and checks a value's type before using it. Plain texts are
 * copied as they come, two HTML texts get a background style in front, and the body goes through
 * rewrittenContent. The channel list becomes item objects in getChannelListWithArr. Both of these
 * helpers depend on their argument alone, so they can be called without a filled model.
 */
#include "match/QVNeiyeModule.h"

#include "match/NewsBodyHTML.h"
#include "match/QVChannelItem.h"
#include "platform/foundation/format/StringWithFormat.h"

namespace {

// An absent key, a null or a number leaves the field as it was: "saishiid" sent as 12 rather than
// "12" does not reach the model. Filling the same object again therefore keeps old texts whose
// keys are gone.
void copyText(const fnd::Json& dic, const char* key, std::string& field) {
    const auto found = dic.find(key);
    if (found != dic.end() && found->is_string()) field = found->get<std::string>();
}

// The HTML is passed as an argument, not joined to the format, so a percent sign in it, as in
// "width:90%", is not read as a format mark.
std::string lightBackground(const std::string& html) {
    return fnd::stringWithFormat("<style>*{background:#f9f9f9}</style>%@", html);
}

}  // namespace

void QVNeiyeModule::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    copyText(dic, "labels", infoLabels);
    copyText(dic, "match_type", infoMatch_type);
    copyText(dic, "match_date", infoMatch_date);
    copyText(dic, "title", infoTitle);
    copyText(dic, "match_time", infoMatch_time);
    copyText(dic, "pc_url", infoPc_URL);
    copyText(dic, "guess", infoGuess);
    copyText(dic, "tongji", infoTongji);
    copyText(dic, "match_format_date", infoMatch_format_date);
    copyText(dic, "visit_logo", infoVisit_logo);
    copyText(dic, "host_logo", infoHostLogo);
    copyText(dic, "match_title", infoMatch_title);
    copyText(dic, "filename", infoFilename);
    copyText(dic, "createtime", infoCreatetime);
    copyText(dic, "stitle", infoStitle);
    copyText(dic, "saishiid", infoSaishiid);
    if (const auto shoufa = dic.find("shoufa"); shoufa != dic.end() && shoufa->is_string()) {
        infoShoufa = lightBackground(shoufa->get<std::string>());
    }
    if (const auto zhanbao = dic.find("zhanbao"); zhanbao != dic.end() && zhanbao->is_string()) {
        infoZhanbao = lightBackground(zhanbao->get<std::string>());
    }
    if (const auto link = dic.find("link"); link != dic.end() && link->is_array()) infoLink = *link;
    if (const auto info = dic.find("info"); info != dic.end() && info->is_array()) infoInfo = *info;
    // No type check is made here because the helper does it: a "channel" that is not an array
    // empties infoChannel, whereas a wrong type under "link" or "info" keeps the former value.
    if (const auto channel = dic.find("channel"); channel != dic.end()) infoChannel = getChannelListWithArr(*channel);
    if (const auto content = dic.find("content"); content != dic.end() && content->is_string()) {
        infoContent = rewrittenContent(content->get<std::string>());
    }
}

std::vector<std::shared_ptr<QVChannelItem>> QVNeiyeModule::getChannelListWithArr(const fnd::Json& list) {
    std::vector<std::shared_ptr<QVChannelItem>> channels;
    if (!list.is_array()) return channels;
    for (const auto& element : list) {
        // Elements that are not objects are skipped, so positions can shift: an object, a 5 and
        // another object give two channels, the second from list index 2.
        if (element.is_object()) channels.push_back(BaseObject::create<QVChannelItem>(element));
    }
    return channels;
}

std::string QVNeiyeModule::rewrittenContent(const std::string& content) {
    // The page script is the app's own copy, never one fetched from a web host; the tapped
    // picture shows the app's own loading picture until the real one arrives.
    std::string html = "<script src=\"jquery_news.js\" type=\"text/javascript\"></script>" + content;
    html = news_body_html::deferPictures(html, "imageClick@2x.png", "max-width:90%;");
    // The connectors go in after deferPictures has run, so that pass works on the script tag and
    // the content alone.
    html = news_body_html::bridgeConnectors() + html;
    // The click script has to follow the content, since $('img') binds just the pictures parsed by
    // then. It reads the picture's address from data-src, because src may hold a placeholder.
    return html +
           "<script type=\"text/javascript\">$('img').click(function(){var src=$(this).attr('data-src');"
           "this.src='news_activity_waiting.gif';this.src=src;connectQVBridge(function(bridge){"
           "bridge.callHandler('imageClick',{'foo':src});});});</script>";
}
