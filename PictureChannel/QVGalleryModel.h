#pragma once

#include "PictureChannel/QVGallery.h"

#include <string>

// One page of the gallery pager: a picture and its caption.
struct QVGalleryModel {
    std::string galleryURL;
    std::string title;

    static QVGalleryModel modelWithGallerylist(const QVGalleryList& list) { return {list.url, list.title}; }
};

// One row of the gallery timeline.
struct QVGalleryTimelineModel {
    std::string title;
    std::string timeline;
    std::string imageURL;
};
