/*
 * Fills a banner group from JSON in two levels: one method walks the outer array and passes each
 * inner value to the other, which makes a BannerItem per element.
 */
#include "app/LiveBanner.h"

void LiveBanner::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    // A missing or non-text name leaves infoTitle untouched, whereas a list that is not an array
    // empties infoBannerList.
    const auto name = dic.find("name");
    if (name != dic.end() && name->is_string()) infoTitle = name->get<std::string>();
    const auto list = dic.find("list");
    if (list != dic.end()) infoBannerList = getBannerListWithDataArr(*list);
}

std::vector<std::vector<std::shared_ptr<BannerItem>>> LiveBanner::getBannerListWithDataArr(
    const fnd::Json& dataArr) const {
    std::vector<std::vector<std::shared_ptr<BannerItem>>> lists;
    if (!dataArr.is_array()) return lists;
    for (const auto& inner : dataArr) lists.push_back(getBannerNewsListWithDataArr(inner));
    return lists;
}

std::vector<std::shared_ptr<BannerItem>> LiveBanner::getBannerNewsListWithDataArr(const fnd::Json& dataArr) const {
    std::vector<std::shared_ptr<BannerItem>> items;
    if (!dataArr.is_array()) return items;
    for (const auto& dic : dataArr) items.push_back(BaseObject::create<BannerItem>(dic));
    return items;
}
