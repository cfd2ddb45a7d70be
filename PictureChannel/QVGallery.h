#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <string>
#include <vector>

// One picture of a gallery answer's "list".
struct QVGalleryList {
    std::string url;
    std::string thumbnail_url;
    std::string title;
    std::string info;
    std::string period_cn;
    std::string num;

    static const fnd::ModelMap<QVGalleryList>& map();
};

// The "data" object of a gallery answer; every field under the key of its own name.
struct QVGallery {
    std::string cotnent;
    std::string thumbnail_url;
    std::string gallerynum;
    std::string title;
    std::string type;
    std::string comment;
    std::vector<QVGalleryList> list;
    std::string url;

    static const fnd::ModelMap<QVGallery>& map();
};
