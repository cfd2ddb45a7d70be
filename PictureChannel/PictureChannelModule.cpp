/*
 * Turns single JSON objects of the host's answers into album and picture models. Each create
 * rejects an unreadable object, makes a model with default fields and has initWithResult fill it;
 * the picture's version runs the album's first, then reads its own keys. Both go through the same
 * two field readers, so an absent key leaves 0 or an empty string instead of failing the build.
 */
#include "PictureChannel/PictureChannelModule.h"

#include "core/Common.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonReading.h"

namespace {

// Every HTML tag of an album's description.
constexpr const char* kTagPattern = "<([^>]*)>";

}  // namespace

bool PictureChannelModule::isReadable(const fnd::Json& result) { return result.is_object() && !result.empty(); }

// The 0 given for an absent key cannot be told from a 0 that the answer really holds.
std::int64_t PictureChannelModule::integerField(const fnd::Json& result, const char* key) {
    const auto found = result.find(key);
    if (found == result.end() || found->is_null()) return 0;
    return fnd::jsonInteger(*found);
}

// For example {"hot": "12"} gives "12", while {"hot": 12} gives an empty string, just as an absent
// key does.
std::string PictureChannelModule::stringField(const fnd::Json& result, const char* key) {
    const auto found = result.find(key);
    if (found == result.end() || !found->is_string()) return "";
    return found->get<std::string>();
}

std::shared_ptr<PictureChannelModule> PictureChannelModule::create(const fnd::Json& result) {
    if (!isReadable(result)) return nullptr;
    // Plain new, since std::make_shared cannot reach the protected constructor.
    auto model = std::shared_ptr<PictureChannelModule>(new PictureChannelModule());
    model->initWithResult(result);
    return model;
}

void PictureChannelModule::initWithResult(const fnd::Json& result) {
    pic_id = integerField(result, "id");
    pic_coverfile = stringField(result, "coverfile");
    pic_title = stringField(result, "title");
    pic_longtitle = stringField(result, "longtitle");
    pic_category = stringField(result, "category");
    pic_position = stringField(result, "position");
    pic_info = stringField(result, "info");
    // Edits pic_info in place: "<b>Final</b> game" becomes "Final game". A "<" with no ">" after
    // it does not match the pattern and stays.
    Common::replaceRegexPatternStr(kTagPattern, pic_info, "");
    pic_label = stringField(result, "label");
    pic_createtime = stringField(result, "createtime");
    pic_hot = stringField(result, "hot");
    pic_dayhot = stringField(result, "dayhot");
    pic_weekhot = stringField(result, "weekhot");
    // The key read is "monthhot", but the field and its name in ownProperties are spelled
    // pic_mothhot.
    pic_mothhot = stringField(result, "monthhot");
    pic_order = stringField(result, "order");
    pic_pinglunlock = stringField(result, "pinglunlock");
}

fnd::Json PictureChannelModule::ownProperties() const {
    return {{"pic_id", pic_id},
            {"pic_coverfile", pic_coverfile},
            {"pic_title", pic_title},
            {"pic_longtitle", pic_longtitle},
            {"pic_category", pic_category},
            {"pic_position", pic_position},
            {"pic_info", pic_info},
            {"pic_label", pic_label},
            {"pic_createtime", pic_createtime},
            {"pic_hot", pic_hot},
            {"pic_dayhot", pic_dayhot},
            {"pic_weekhot", pic_weekhot},
            {"pic_mothhot", pic_mothhot},
            {"pic_order", pic_order},
            {"pic_pinglunlock", pic_pinglunlock}};
}

std::shared_ptr<DetailPictureChannelModule> DetailPictureChannelModule::create(const fnd::Json& result) {
    if (!isReadable(result)) return nullptr;
    auto model = std::shared_ptr<DetailPictureChannelModule>(new DetailPictureChannelModule());
    model->initWithResult(result);
    return model;
}

void DetailPictureChannelModule::initWithResult(const fnd::Json& result) {
    PictureChannelModule::initWithResult(result);
    pic_albumId = integerField(result, "albumid");
    pic_filename = stringField(result, "filename");
    pic_num = integerField(result, "num");
}

// Lists just the three fields this class adds; the album's fields are not in this object.
fnd::Json DetailPictureChannelModule::ownProperties() const {
    return {{"pic_albumId", pic_albumId}, {"pic_filename", pic_filename}, {"pic_num", pic_num}};
}
