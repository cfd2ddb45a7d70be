#pragma once

#include "mall/QVMallProductsItem.h"
#include "mall/QVMallPromotionItem.h"
#include "platform/foundation/json/ModelMap.h"

#include <optional>
#include <string>
#include <vector>

// One carousel picture: `type` "topic" opens the mall topic `topic_id`, "baichuan" a page of
// the trade kit at `url`, anything else the link `url`.
struct QVMallFocusItem {
    std::string image;
    std::string type;
    std::string topic_id;
    std::string url;

    static const fnd::ModelMap<QVMallFocusItem>& map();
};

// The carousel: its pictures in order and the seconds between automatic turns.
struct QVMallFocusModel {
    long num = 0;
    long second = 0;
    std::optional<std::vector<QVMallFocusItem>> list;

    static const fnd::ModelMap<QVMallFocusModel>& map();
};

// A titled section of a mall page; the titles read as "" when missing.
template <class Item>
struct QVMallSection {
    std::string title_h1;
    std::string title_h2;
    long num = 0;
    std::vector<Item> list;
};

struct QVMallPromotionModel : QVMallSection<QVMallPromotionItem> {
    static const fnd::ModelMap<QVMallPromotionModel>& map();
};

struct QVMallProductsModel : QVMallSection<QVMallProductsItem> {
    static const fnd::ModelMap<QVMallProductsModel>& map();
};

// One page of the mall home list (`focus`, `promotion`, `products`) or of the group-buying
// list (`focus`, `tuan`); `next_id` is empty on the last page.
struct QVMallModel {
    std::optional<QVMallFocusModel> focus;
    std::optional<QVMallPromotionModel> promotion;
    std::optional<QVMallProductsModel> products;
    std::optional<QVMallProductsModel> tuan;
    std::string next_id;

    static const fnd::ModelMap<QVMallModel>& map();
    static std::optional<QVMallModel> modelWithDictionary(const fnd::Json& dictionary) {
        return fnd::modelFromJson<QVMallModel>(dictionary);
    }
};

// The reply of a mall topic: its header picture, title and products.
struct QVMallTopicModel {
    std::string topic_image;
    std::string topic_title;
    long num = 0;
    std::vector<QVMallProductsItem> list;

    static const fnd::ModelMap<QVMallTopicModel>& map();
    static std::optional<QVMallTopicModel> modelWithDictionary(const fnd::Json& dictionary) {
        return fnd::modelFromJson<QVMallTopicModel>(dictionary);
    }
};
