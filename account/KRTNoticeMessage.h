#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <string>

// A message-centre notice pushed to the device.
class KRTNoticeMessage {
public:
    // The notice's labels (team, league or sport names), as the message server sends them.
    std::string label;

    static const fnd::ModelMap<KRTNoticeMessage>& map();
};
