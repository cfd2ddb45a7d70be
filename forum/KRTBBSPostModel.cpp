/*
 * Ties the fields of a forum post to their JSON keys and lets a post contain another post. The map
 * drives the conversion in both directions, and the JsonValue functions below handle the quoted
 * post by calling that same conversion again, so quotes nest as deep as the data does.
 */
#include "forum/KRTBBSPostModel.h"

const fnd::ModelMap<KRTBBSPostModel>& KRTBBSPostModel::map() {
    using M = KRTBBSPostModel;
    // Built on the first call and shared afterwards, which makes it sound to return a reference.
    static const fnd::ModelMap<M> map{
        fnd::field("pid", &M::pid),
        fnd::field("fid", &M::fid),
        fnd::field("tid", &M::tid),
        fnd::field("first", &M::first),
        fnd::field("author", &M::author),
        fnd::field("authorid", &M::authorid),
        fnd::field("subject", &M::subject),
        fnd::field("dateline", &M::dateline),
        fnd::field("message", &M::message),
        fnd::field("position", &M::position),
        fnd::field("avatar_small", &M::avatar_small),
        fnd::field("avatar_middle", &M::avatar_middle),
        fnd::field("avatar_big", &M::avatar_big),
        fnd::field("support", &M::support),
        fnd::field("against", &M::against),
        fnd::field("posttableid", &M::posttableid),
        fnd::field("img_list", &M::img_list),
        fnd::field("platform", &M::platform),
        fnd::field("version_code", &M::version_code),
        fnd::field("upost", &M::upost),
    };
    return map;
}

namespace fnd {

bool JsonValue<std::shared_ptr<KRTBBSPostModel>>::read(const Json& value, std::shared_ptr<KRTBBSPostModel>& out) {
    auto post = modelFromJson<KRTBBSPostModel>(value);
    // A value that can't be read as a post leaves out untouched.
    if (!post) return false;
    out = std::make_shared<KRTBBSPostModel>(std::move(*post));
    return true;
}

// A null pointer, meaning no quote, becomes a default Json value and ends the nesting.
Json JsonValue<std::shared_ptr<KRTBBSPostModel>>::write(const std::shared_ptr<KRTBBSPostModel>& post) {
    return post ? modelToJson(*post) : Json();
}

}  // namespace fnd
