/*
 * Ties the JSON keys of a gallery answer to the struct members that hold them. Each map is a
 * function-local static, built on the first call and shared by later ones, so the returned
 * reference stays valid.
 */
#include "PictureChannel/QVGallery.h"

const fnd::ModelMap<QVGalleryList>& QVGalleryList::map() {
    static const fnd::ModelMap<QVGalleryList> map{
        fnd::field("url", &QVGalleryList::url),       fnd::field("thumbnail_url", &QVGalleryList::thumbnail_url),
        fnd::field("title", &QVGalleryList::title),   fnd::field("info", &QVGalleryList::info),
        fnd::field("period_cn", &QVGalleryList::period_cn), fnd::field("num", &QVGalleryList::num),
    };
    return map;
}

const fnd::ModelMap<QVGallery>& QVGallery::map() {
    static const fnd::ModelMap<QVGallery> map{
        fnd::field("cotnent", &QVGallery::cotnent), fnd::field("thumbnail_url", &QVGallery::thumbnail_url),
        fnd::field("gallerynum", &QVGallery::gallerynum), fnd::field("title", &QVGallery::title),
        fnd::field("type", &QVGallery::type),       fnd::field("comment", &QVGallery::comment),
        fnd::field("list", &QVGallery::list),       fnd::field("url", &QVGallery::url),
    };
    // The quoted key is what is looked up in the answer, so a member can be renamed without
    // touching its key.
    return map;
}
