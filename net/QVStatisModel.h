#pragma once

#include "platform/foundation/Json.h"

#include <string>

// One page view or event record for the program's own statistics server.
class QVStatisModel {
public:
    // Filled with the device identifier, empty URL and name, type "2" and match id 0.
    QVStatisModel();
    virtual ~QVStatisModel() = default;

    std::string openUDID;
    std::string URL;
    std::string name;
    std::string type = "2";
    fnd::Json matchId = 0;
};
