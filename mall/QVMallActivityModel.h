/*
 * Owns its strings, so a row outlives the promotion item it was built from; that type is only
 * declared here.
 */
#pragma once

#include <string>

struct QVMallPromotionItem;

// What one promotion row shows and opens.
struct QVMallActivityModel {
    std::string activityID;
    std::string coverURL;
    std::string title;
    std::string subtitle;
    std::string promotion_type;
    std::string url;
    bool has_detail = false;

    static QVMallActivityModel modelWithMallPromotionItem(const QVMallPromotionItem& item);
};
