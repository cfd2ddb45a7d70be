/*
 * Tells the JSON mapper which key fills which field of a play rule. Each table is built on the
 * first call and shared afterwards, and the nested object under "data" has a table of its own.
 */
#include "video/QVPlayConfigModel.h"

const fnd::ModelMap<QVPlayConfigData>& QVPlayConfigData::map() {
    static const fnd::ModelMap<QVPlayConfigData> map{
        fnd::field("pre_str", &QVPlayConfigData::pre_str),
        fnd::field("o", &QVPlayConfigData::o),
        fnd::field("r", &QVPlayConfigData::r),
    };
    return map;
}

const fnd::ModelMap<QVPlayConfigModel>& QVPlayConfigModel::map() {
    static const fnd::ModelMap<QVPlayConfigModel> map{
        fnd::field("type", &QVPlayConfigModel::type),
        fnd::field("domain", &QVPlayConfigModel::domain),
        fnd::field("playmode", &QVPlayConfigModel::playmode),
        fnd::field("data", &QVPlayConfigModel::data),
    };
    return map;
}
