#include "follow/KRTGather.h"

const fnd::ModelMap<KRTGather>& KRTGather::map() {
    static const fnd::ModelMap<KRTGather> map{
        fnd::field("title", &KRTGather::title),
        fnd::field("url", &KRTGather::url),
        fnd::field({"label", "lable"}, &KRTGather::label),
        fnd::field("type", &KRTGather::type),
        fnd::field("model", &KRTGather::model),
        fnd::field("thumbnail", &KRTGather::thumbnail),
    };
    return map;
}
