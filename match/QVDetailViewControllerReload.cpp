// The inside page's table reload and comment counts.
#include "match/QVDetailViewController.h"

#include "platform/foundation/json/JsonReading.h"

void QVDetailViewController::reloadTableViewData() {
    // Footers, empty-list notices and comment locating are built with the table reload.
    if (pullV) pullV->reloadData();
}

bool QVDetailViewController::disableComment() const {
    return resultDic.is_object() && fnd::jsonInteger(resultDic.value("disable_comment", fnd::Json())) == 1;
}

void QVDetailViewController::setSwitchBtnCommentBtnNumSmallSizeWithValue(const std::optional<std::string>& /*count*/,
                                                                         bool /*isVideo*/) {
    // Shows the comment count on the comment tab and button; built with the comment counts.
}
