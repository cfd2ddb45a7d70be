// The inside page's requests: the item JSON, the match file (in either order), what the replies
// drive, and how failures are reported.
#include "match/QVDetailViewController.h"

#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/StripNulls.h"
#include "match/QVHeadNBALiveView.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/text/StringFunctions.h"
#include "ui/TableViewAlert.h"
#include "ui/ToastExtensions.h"

namespace {

// A missing key and a value that is not an object both give the shared null, so callers can read
// optional fields without testing first. The returned reference points into dic: pass something
// that outlives its use, not a temporary.
const fnd::Json& detailValue(const fnd::Json& dic, const char* key) {
    static const fnd::Json kNone;
    if (!dic.is_object()) return kNone;
    const auto found = dic.find(key);
    return found == dic.end() ? kNone : *found;
}

// Text passes through, and everything else, numbers included, becomes the empty string. A match_id
// of 123 would read as "" here, which is why that field goes through stripNullWithString or
// jsonInteger instead.
std::string detailString(const fnd::Json& dic, const char* key) {
    const auto& value = detailValue(dic, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

// First route: the item comes before its match file. Nothing is sent while filename is empty. The
// address must not carry a query yet, because "?key=" is appended to it. The false passed on lets
// handleContentReply fetch the match file next.
void QVDetailViewController::requestNeiyeContentWithURLStr(const std::string& url) {
    if (filename.empty()) return;
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    RequsetManager::requestFeedBackBlock(
        [weakSelf](const RequestResultPtr& result) {
            if (const auto self = weakSelf.lock()) self->handleContentReply(result, false);
        },
        fnd::stringWithFormat("%@?key=%@", url, Common::getTimeIdentify()));
}

// Second route, used once the match file is in. The true passed on makes handleContentReply build
// the page straight from the item instead of asking for the match file again.
void QVDetailViewController::m245_requestNeiyeContentWithURLStr(const std::string& url) {
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    RequsetManager::requestFeedBackBlock(
        [weakSelf](const RequestResultPtr& result) {
            if (const auto self = weakSelf.lock()) self->handleContentReply(result, true);
        },
        fnd::stringWithFormat("%@?key=%@", url, Common::getTimeIdentify()));
}

void QVDetailViewController::endCurrentTableRefreshing() {
    if (!pullV) return;
    pullV->setPullTableIsRefreshing(false);
    pullV->setPullTableIsLoadingMore(false);
}

// Replies can arrive before the view is loaded; the text then goes to the toast that needs no
// page.
void QVDetailViewController::showPageToast(const std::string& text) {
    if (isViewLoaded()) showToast(*this, fnd::Json(text));
    else showToast(text);
}

void QVDetailViewController::handleContentReply(const ResultPtr& result, bool alternativeHost) {
    endCurrentTableRefreshing();
    const auto controller = sharedAs<ui::ViewController>();
    // Tested before the flag, so a 404 body is reported as a failure even when the request itself
    // counts as successful.
    if (result->data && Common::error404TypeWithData(*result->data)) {
        Common::hideWaitingOnViewControl(controller);
        showPageToast("请求失败");
        return;
    }
    if (result->flag == 2) {
        requestFailWithError(result->error);
        return;
    }
    // Flag 2 was handled above and 1 carries data. With another value the refresh indicators are
    // already stopped and the page's fields stay as they were.
    if (result->flag != 1) return;
    const fnd::Json data = result->data.value_or(fnd::Json());
    // Stored before the object check below, so after a reply without usable data resultDic no
    // longer holds the previous item.
    resultDic = data;
    if (const std::string nav = detailString(data, "nav_info"); !nav.empty()) setTitle(nav);

    // The requests append "?key=...", so the address is looked for inside the result's URL rather
    // than compared whole: "a.htm" is found in "a.htm?key=5". The empty test comes first because
    // an empty address would be found in every URL.
    const bool ownItem = !neiyeUrl.empty() && fnd::contains(result->url, neiyeUrl);
    if (!data.is_object()) {
        Common::hideWaitingOnViewControl(controller);
        if (ownItem) {
            if (alternativeHost) showToast("获取该内页信息失败");
            else showPageToast("获取该内页信息失败");
        } else if (pullV) {
            pullV->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
            if (pullV->loadMoreView) pullV->loadMoreView->setHidden(true);
            tableviewAlertWithText(*pullV, "暂无数据", 1);
        }
        return;
    }

    matchFormatDate = stripNullWithString(detailValue(data, "match_format_date"));
    // A reply without txt_live keeps the earlier isTextLive, while a value that does not read as a
    // boolean sets it to false. league below is also kept when absent, but thumbnail and rooms are
    // overwritten by each object reply.
    if (const auto& textLive = detailValue(data, "txt_live"); !textLive.is_null()) {
        isTextLive = fnd::jsonAsBool(textLive).value_or(false);
    }
    thumbnail = detailString(data, "thumbnail");
    rooms = detailValue(data, "rooms");
    if (const auto& leagueValue = detailValue(data, "league"); !leagueValue.is_null()) league = leagueValue;
    matchID = stripNullWithString(detailValue(data, "match_id"));
    createNavBar();

    const long long itemMatchId = fnd::jsonInteger(detailValue(data, "match_id"));
    // On the first route an item with a match waits for its match file. Nothing is built here: the
    // item's data travels with the request and the list is created in its callback, whether the
    // match file loads or not. Zero means the item has no match.
    if (!alternativeHost && itemMatchId != 0 && ownItem) {
        requestNeiyeContentForAddWithMatchID(itemMatchId, data);
        if (viewCtrlType == kNews) havingDownLoadBtn = true;
        return;
    }
    if (ownItem) {
        createSignalScrollVWithDic(data);
        if (viewCtrlType == kVideo) setStatisName("普通视频内页");
        else if (viewCtrlType == kNews) setStatisName("新闻内页");
        else if (alternativeHost && viewCtrlType == kLive) setStatisName("综合内页");
        // On the second route a kOther page is not counted here;
        // m245_requestNeiyeContentForAddWithMatchID sends its own count before it asks for the
        // item.
        if (!alternativeHost || viewCtrlType != kOther) {
            setStatisURL(neiyeUrl);
            statisAdd();
        }
        return;
    }
    // The reply belongs to an address other than neiyeUrl, so it fills the page of the finished
    // match, provided the configuration has haveLuxiang on.
    if (AppConfig::sharedManager().haveLuxiang) createOverMatchScrollVWithDic(data);
}

// For match 123 the path is matchFileBase followed by "/json/match/123.htm"; the domain
// replacement then runs over the complete address.
std::string QVDetailViewController::matchFileURL(std::int64_t matchId) const {
    return RequsetManager::replacingCharForDomainWithURL(
        matchFileBase + fnd::stringWithFormat("/json/match/%ld.htm", static_cast<long>(matchId)));
}

void QVDetailViewController::requestNeiyeContentForAddWithMatchID(std::int64_t matchId, const fnd::Json& dataDic) {
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    // dataDic is captured by value because the item's reply is gone by the time this callback
    // runs. It is also the fallback: without a usable match file the list is built from the item
    // alone.
    RequsetManager::requestFeedBackBlock(
        [weakSelf, dataDic](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self) return;
            if (result->data && result->data->is_object()) {
                self->applyMatchFile(*result->data, dataDic, true);
            } else {
                self->createSignalScrollVWithDic(dataDic);
            }
            // The match id has to be set before sendComprehensiveStatis, which sends the count at
            // once.
            self->setStatisMatchId(fnd::jsonInteger(detailValue(dataDic, "match_id")));
            self->sendComprehensiveStatis();
        },
        matchFileURL(matchId));
}

// The reverse order of requestNeiyeContentForAddWithMatchID: just the match id is known, so the
// match file is loaded first and its quorvex_url gives the item's address.
void QVDetailViewController::m245_requestNeiyeContentForAddWithMatchID(std::int64_t matchId) {
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    RequsetManager::requestFeedBackBlock(
        [weakSelf](const RequestResultPtr& result) {
            const auto self = weakSelf.lock();
            if (!self) return;
            const bool isDictionary = result->data && result->data->is_object();
            // There is no item yet, so an empty one is passed and the list and head are left
            // alone. The item's reply builds the list later.
            if (isDictionary) self->applyMatchFile(*result->data, fnd::Json(), false);
            self->sendComprehensiveStatis();
            // Without the live page's address there is nothing to load: say so instead of
            // requesting the bare JSON folder.
            const std::string live = isDictionary ? detailString(*result->data, "quorvex_url") : std::string();
            if (live.empty()) {
                if (self->isViewLoaded()) Common::hideWaitingOnViewControl(self->sharedAs<ui::ViewController>());
                showToast("获取该内页信息失败");
                return;
            }
            // neiyeUrl must be set before the request, since handleContentReply recognises the
            // item's reply by it. The folder and live are joined without a separator, so live has
            // to bring its own leading slash.
            self->neiyeUrl = fnd::stringWithFormat("%@/m/ios/json", AppConfig::sharedManager().urlDomain()) + live;
            self->m245_requestNeiyeContentWithURLStr(self->neiyeUrl);
        },
        matchFileURL(matchId));
}

// Takes over the match file's fields. updateHead is true when itemReply holds the item; it then
// also builds the signal list and fills the head view.
void QVDetailViewController::applyMatchFile(const fnd::Json& data, const fnd::Json& itemReply, bool updateHead) {
    const auto& config = AppConfig::sharedManager();
    neiyeContentAddResult = data;
    // Replaces the date taken from the item's match_format_date, even with an empty text when the
    // match file has no match_date.
    matchFormatDate = stripNullWithString(detailValue(data, "match_date"));
    if (const auto& replay = detailValue(data, "luxiang_url"); replay.is_string()) {
        neiyeUrlOverLuxiang = fnd::stringWithFormat("%@/m/ios/json", config.urlDomain()) + replay.get<std::string>();
    }
    // The replay address is set before the list is built, and headNBALiveView is tested after it,
    // so a head created during this call is still filled below.
    if (updateHead) createSignalScrollVWithDic(itemReply);
    if (const auto& logo = detailValue(data, "home_logo"); logo.is_string()) logoHost = logo.get<std::string>();
    if (const auto& logo = detailValue(data, "visit_logo"); logo.is_string()) logoVisit = logo.get<std::string>();
    if (!updateHead || !headNBALiveView) return;
    // The sport is read from the item's address: "/nba/" selects the basketball icon folder and
    // file type, anything else the football ones.
    const bool basketball = fnd::contains(neiyeUrl, "/nba/");
    const auto logoAddress = [&](const std::string& name) {
        return basketball ? fnd::stringWithFormat("%@%@.%@", config.iconNBADomain, name, config.iconNBAType)
                          : fnd::stringWithFormat("%@%@.%@", config.iconZuqiuDomain, name, config.iconZuqiuType);
    };
    // The aggregate score comes from the item, the name from the match file. With "A" and "3" the
    // result is "A(3)"; a score that is missing or not a string leaves plain "A".
    const auto teamName = [&](const char* teamKey, const char* aggregateKey) {
        std::string name = stripNullWithString(detailValue(data, teamKey));
        if (const std::string aggregate = detailString(itemReply, aggregateKey); !aggregate.empty()) {
            name += fnd::stringWithFormat("(%@)", aggregate);
        }
        return name;
    };
    headNBALiveView->updateContentWithLeftIcon(logoAddress(logoHost), logoAddress(logoVisit),
                                               teamName("home_team", "total_score_h"),
                                               teamName("visit_team", "total_score_v"), "", "");
}

// The title shown on the switch button becomes part of the name; without a button the name ends in
// the bare dash.
void QVDetailViewController::sendComprehensiveStatis() {
    setStatisName(fnd::stringWithFormat("%@-%@", "综合内页", switchBtn ? switchBtn->currentTitle() : std::string()));
    statisAdd();
}

// Also stops the refresh indicators itself, so it can be called from outside handleContentReply.
// The table is reloaded on every path, whether or not a message was shown.
void QVDetailViewController::requestFailWithError(const std::optional<fnd::Error>& error) {
    endCurrentTableRefreshing();
    if (isViewLoaded()) Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    // Silent when the page is not showing, when there is no error object, and for a 404.
    if (viewShow && error && !fnd::contains(error->localizedDescription, "404 Not Found")) {
        const std::string& text = error->localizedDescription;
        // The error is told apart by its description alone, which can be in either language, so
        // both wordings of a timeout are looked for. Other descriptions are shown as they are.
        if (fnd::contains(text, "The request timed out") || fnd::contains(text, "请求超时") ||
            fnd::contains(text, "offline")) {
            showPageToast("您的网络不给力");
        } else {
            showPageToast(text.empty() ? "请求失败" : text);
        }
    }
    reloadTableViewData();
}
