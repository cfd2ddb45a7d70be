/*
 * Defines which JSON key fills which member of the mall's reply types. The factories in the header
 * pass through these maps, and nested types such as the carousel and its pictures bring maps of
 * their own. Keys and members share their spelling throughout. A member added to a struct needs an
 * entry here as well, or it keeps its default after mapping.
 */
#include "mall/QVMallModel.h"

namespace {

// The four members are inherited from QVMallSection, so one template serves both promotions and
// products, whatever their item type.
template <class Section>
fnd::ModelMap<Section> sectionMap() {
    return fnd::ModelMap<Section>{
        fnd::field("title_h1", &Section::title_h1),
        fnd::field("title_h2", &Section::title_h2),
        fnd::field("num", &Section::num),
        fnd::field("list", &Section::list),
    };
}

}  // namespace

const fnd::ModelMap<QVMallFocusItem>& QVMallFocusItem::map() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const fnd::ModelMap<QVMallFocusItem> map{
        fnd::field("image", &QVMallFocusItem::image),
        fnd::field("type", &QVMallFocusItem::type),
        fnd::field("topic_id", &QVMallFocusItem::topic_id),
        fnd::field("url", &QVMallFocusItem::url),
    };
    return map;
}

const fnd::ModelMap<QVMallFocusModel>& QVMallFocusModel::map() {
    static const fnd::ModelMap<QVMallFocusModel> map{
        fnd::field("num", &QVMallFocusModel::num),
        fnd::field("second", &QVMallFocusModel::second),
        fnd::field("list", &QVMallFocusModel::list),
    };
    return map;
}

const fnd::ModelMap<QVMallPromotionModel>& QVMallPromotionModel::map() {
    static const auto map = sectionMap<QVMallPromotionModel>();
    return map;
}

const fnd::ModelMap<QVMallProductsModel>& QVMallProductsModel::map() {
    static const auto map = sectionMap<QVMallProductsModel>();
    return map;
}

const fnd::ModelMap<QVMallModel>& QVMallModel::map() {
    // products and tuan have the same type, so both lists read their items with the same keys. As
    // optionals, the sections let a caller tell a missing one from one with an empty list.
    static const fnd::ModelMap<QVMallModel> map{
        fnd::field("focus", &QVMallModel::focus),       fnd::field("promotion", &QVMallModel::promotion),
        fnd::field("products", &QVMallModel::products), fnd::field("tuan", &QVMallModel::tuan),
        fnd::field("next_id", &QVMallModel::next_id),
    };
    return map;
}

const fnd::ModelMap<QVMallTopicModel>& QVMallTopicModel::map() {
    static const fnd::ModelMap<QVMallTopicModel> map{
        fnd::field("topic_image", &QVMallTopicModel::topic_image),
        fnd::field("topic_title", &QVMallTopicModel::topic_title),
        fnd::field("num", &QVMallTopicModel::num),
        fnd::field("list", &QVMallTopicModel::list),
    };
    return map;
}
