/*
 * Turns the gallery call into a GET on one fixed path under the mobile picture host, then passes
 * the request to the helper's JSON parser, whose promise goes straight back to the caller. The
 * host is asked for on each call, not kept here.
 */
#include "PictureChannel/QVAPIHelperGallery.h"

#include "core/QVAppDomainManager.h"

std::string QVAPIHelperGallery::galleryURL() {
    return QVAppDomainManager::domainMobilePic() + "/json/gallery/2016-10-18/86404.htm";
}

fnd::Promise<fnd::Json> QVAPIHelperGallery::fetchGalleryWithDate(QVAPIHelper& helper,
                                                                 const std::optional<std::string>& /*date*/,
                                                                 const std::optional<std::string>& /*gid*/) {
    const auto request = helper.requestWithVerb("GET", galleryURL(), "", nullptr, nullptr, fnd::Json(nullptr));
    return helper.jsonParser().deserializePromise(request);
}
