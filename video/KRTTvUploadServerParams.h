#pragma once

#include "platform/foundation/JsonFwd.h"

#include <string>

// The form fields of a request to the TV channel server.
class KRTTvUploadServerParams {
public:
    // The kit's channel list as pretty-printed JSON text; set by the service before posting.
    // The request layer form-encodes it with every other field.
    std::string channel_list;
    // Optional: the name of one channel to look up.
    std::string channel_name;

    // "dev" = "ios", "channel_list", and "channel_name" only when it is not empty.
    fnd::Json params() const;
};
