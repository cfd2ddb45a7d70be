// The inside page's video signals: the source-list request, the highlights JSON, and the signal
// rows and replay view of a finished match.
#include "match/QVDetailViewController.h"

#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/StripNulls.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "ui/ToastExtensions.h"

void QVDetailViewController::createOverMatchScrollVWithDic(const fnd::Json& /*dic*/) {
    // The replay view of a finished match; built with the signal views.
}

double QVDetailViewController::creatSignalCellWithDict(const fnd::Json& dict, const std::shared_ptr<ui::View>& /*mainV*/,
                                                       bool /*isOverLuxiang*/) {
    // The rows themselves are built with the signal views; an empty list ends the head at 0.
    const auto deal = dict.value("dealArr", fnd::Json::array());
    if (!deal.is_array() || deal.empty()) return 0;
    return dict.value("height", 0.0);
}

void QVDetailViewController::createVideoSignalWithDict(const fnd::Json& /*dict*/) {
    // The highlights head; built with the signal views.
}

void QVDetailViewController::requestGetVideoStreamingTypeWithURLStr(const std::string& url, const fnd::Json& parameter,
                                                                    const fnd::Json& downPathArr,
                                                                    const std::string& titleVideo) {
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    fnd::Json form = parameter.is_object() ? parameter : fnd::Json::object();
    if (!form.contains("title")) {
        form["title"] = stripNullWithString(resultDic.is_object() ? resultDic.value("title", fnd::Json()) : fnd::Json());
    }
    // The reply keeps the page, the source list and the address until it has run.
    const auto self = sharedAs<QVDetailViewController>();
    RequsetManager::requestPostFeedBackBlock(
        [self, downPathArr, titleVideo](const RequestResultPtr& result) {
            Common::hideWaitingOnViewControl(self);
            if (result->flag == 2) {
                self->requestFailWithError(result->error);
                return;
            }
            if (result->flag != 1) return;
            if (result->data && result->data->is_object()) {
                self->videoPathWithDic(*result->data, downPathArr, titleVideo);
                return;
            }
            // An empty answer and an answer of any other kind both mean no stream.
            showToast(*self, fnd::Json("获取链接的视频流失败"));
        },
        url, form);
}

void QVDetailViewController::requestVideoWithURL(const std::string& path) {
    const std::string address = fnd::stringWithFormat(
        "%@%@?key=%@", fnd::stringWithFormat("%@/m/ios/json", AppConfig::sharedManager().urlDomain()), path,
        Common::getTimeIdentify());
    const auto self = sharedAs<QVDetailViewController>();
    RequsetManager::requestFeedBackBlock(
        [self](const RequestResultPtr& result) {
            if (self->pullV) self->pullV->setPullTableIsRefreshing(false);
            if (result->data && result->data->is_object()) self->createVideoSignalWithDict(*result->data);
            else self->reloadTableViewData();
        },
        address);
}
