#include "account/KRTNoticeMessage.h"

const fnd::ModelMap<KRTNoticeMessage>& KRTNoticeMessage::map() {
    static const fnd::ModelMap<KRTNoticeMessage> map{
        fnd::field("label", &KRTNoticeMessage::label),
    };
    return map;
}
