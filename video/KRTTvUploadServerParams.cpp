/*
 * Turns the request's strings into the JSON object that is posted, adding a fixed dev field.
 */
#include "video/KRTTvUploadServerParams.h"

#include "platform/foundation/Json.h"

fnd::Json KRTTvUploadServerParams::params() const {
    fnd::Json fields = fnd::Json::object();
    fields["dev"] = "ios";
    fields["channel_list"] = channel_list;
    if (!channel_name.empty()) fields["channel_name"] = channel_name;
    return fields;
}
