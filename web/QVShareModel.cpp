/*
 * Ties JSON keys to the fields of the share record; the key differs from the member name just for
 * "btn", which fills btnTitle.
 */
#include "web/QVShareModel.h"

const fnd::ModelMap<QVShareModel>& QVShareModel::map() {
    static const fnd::ModelMap<QVShareModel> map{
        fnd::field("btn", &QVShareModel::btnTitle),     fnd::field("title", &QVShareModel::title),
        fnd::field("content", &QVShareModel::content), fnd::field("link", &QVShareModel::link),
        fnd::field("imgUrl", &QVShareModel::imgUrl),
    };
    return map;
}
