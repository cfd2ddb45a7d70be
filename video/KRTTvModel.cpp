/*
 * Binds five JSON keys to the string members of the same names, in one table built on first use.
 */
#include "video/KRTTvModel.h"

const fnd::ModelMap<KRTTvModel>& KRTTvModel::map() {
    static const fnd::ModelMap<KRTTvModel> map{
        fnd::field("area", &KRTTvModel::area),
        fnd::field("currentImage", &KRTTvModel::currentImage),
        fnd::field("icon", &KRTTvModel::icon),
        fnd::field("videoId", &KRTTvModel::videoId),
        fnd::field("videoName", &KRTTvModel::videoName),
    };
    return map;
}
