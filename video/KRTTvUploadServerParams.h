#pragma once

#include <string>

// The parameters a TV-channel list request carries to the main domain.
struct KRTTvUploadServerParams {
    std::string channel_name;
};
