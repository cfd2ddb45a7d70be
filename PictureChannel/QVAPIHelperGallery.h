#pragma once

#include "net/QVAPIHelper.h"

#include <optional>
#include <string>

// The gallery call of the promise client.
struct QVAPIHelperGallery {
    // The whole address of the one gallery file on the mobile picture host.
    static std::string galleryURL();
    // GETs the gallery file and resolves with its parsed JSON. The date and gallery id do not
    // choose a file yet: there is only the one.
    static fnd::Promise<fnd::Json> fetchGalleryWithDate(QVAPIHelper& helper, const std::optional<std::string>& date,
                                                        const std::optional<std::string>& gid);
};
