/*
 * Flattens a promotion item into the row's own model field by field; image becomes coverURL,
 * adwords becomes subtitle and itemId becomes activityID.
 */
#include "mall/QVMallActivityModel.h"

#include "mall/QVMallPromotionItem.h"

QVMallActivityModel QVMallActivityModel::modelWithMallPromotionItem(const QVMallPromotionItem& item) {
    QVMallActivityModel model;
    model.coverURL = item.image;
    model.title = item.title;
    model.subtitle = item.adwords;
    model.url = item.url;
    model.promotion_type = item.promotion_type;
    model.has_detail = item.has_detail;
    model.activityID = item.itemId;
    return model;
}
