#pragma once

#include "app/BannerItem.h"
#include "core/BaseObject.h"

#include <memory>
#include <string>
#include <vector>

// A titled group of lists of older ad entries, built by hand from a JSON dictionary ("name",
// "list": an array of arrays of entries). No screen of the program creates one.
class LiveBanner : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    // The dictionary's "name" as it is (not null-stripped): a text, or empty for anything else.
    std::string infoTitle;
    std::vector<std::vector<std::shared_ptr<BannerItem>>> infoBannerList;

    // One list of entries per inner array, in order; elements that are not arrays give empty
    // lists.
    std::vector<std::vector<std::shared_ptr<BannerItem>>> getBannerListWithDataArr(const fnd::Json& dataArr) const;
    std::vector<std::shared_ptr<BannerItem>> getBannerNewsListWithDataArr(const fnd::Json& dataArr) const;
};
