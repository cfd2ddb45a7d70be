/*
 * Builds label models and converts them to and from the JSON form used for storing; decoding
 * insists on a title and tolerates the loss of the other fields.
 */
#include "schedule/KRTCustomLabelModel.h"

#include "platform/foundation/Json.h"

std::shared_ptr<KRTCustomLabelModel> KRTCustomLabelModel::make(std::string title, bool canMove) {
    auto model = std::make_shared<KRTCustomLabelModel>();
    model->title = std::move(title);
    model->canMove = canMove;
    return model;
}

fnd::Json KRTCustomLabelModel::encode() const {
    // The position is written as section, then item, for example [0, 2], and decode reads it in
    // that order.
    return {{"_title", title}, {"_indexPath", fnd::Json::array({indexPath.section, indexPath.item})}, {"_canMove", canMove}};
}

std::shared_ptr<KRTCustomLabelModel> KRTCustomLabelModel::decode(const fnd::Json& dictionary) {
    if (!dictionary.is_object()) return nullptr;
    const auto title = dictionary.find("_title");
    // A label without a string title cannot be matched later, so it is rejected with null.
    if (title == dictionary.end() || !title->is_string()) return nullptr;
    auto model = std::make_shared<KRTCustomLabelModel>();
    model->title = title->get<std::string>();
    if (const auto move = dictionary.find("_canMove"); move != dictionary.end() && move->is_boolean()) {
        model->canMove = move->get<bool>();
    }
    // Both numbers must be integers, or the position stays at its default of 0, 0.
    if (const auto path = dictionary.find("_indexPath");
        path != dictionary.end() && path->is_array() && path->size() == 2 && (*path)[0].is_number_integer() &&
        (*path)[1].is_number_integer()) {
        model->indexPath = {(*path)[0].get<long>(), (*path)[1].get<long>()};
    }
    return model;
}
