// The inside page's signal views: signal rows and the replay view of a finished match.
#include "match/QVDetailViewController.h"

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
