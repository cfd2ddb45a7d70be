#pragma once

#include "net/BaseModel.h"
#include "platform/foundation/JsonFwd.h"

#include <cstdint>
#include <memory>
#include <string>

// One album of the picture channel, read from one JSON object of the mobile picture host's
// answers. Strings are taken only from JSON strings (a number leaves the field empty); the
// description loses its HTML tags. Not changed after it is built.
class PictureChannelModule : public BaseModel {
public:
    // None for a missing (non-object) or empty object.
    static std::shared_ptr<PictureChannelModule> create(const fnd::Json& result);

    std::int64_t pic_id = 0;
    std::string pic_coverfile;
    std::string pic_title;
    std::string pic_longtitle;
    std::string pic_category;
    std::string pic_position;
    std::string pic_info;
    std::string pic_label;
    std::string pic_createtime;
    std::string pic_hot;
    std::string pic_dayhot;
    std::string pic_weekhot;
    std::string pic_mothhot;
    std::string pic_order;
    std::string pic_pinglunlock;

protected:
    PictureChannelModule() = default;
    void initWithResult(const fnd::Json& result) override;
    fnd::Json ownProperties() const override;

    // Whether a builder has anything to read.
    static bool isReadable(const fnd::Json& result);
    // "id"-style keys: a number or numeric text; absent or null gives 0.
    static std::int64_t integerField(const fnd::Json& result, const char* key);
    // Only a JSON string counts.
    static std::string stringField(const fnd::Json& result, const char* key);
};

// One picture of an album: the album's fields (any may be present) plus its own.
class DetailPictureChannelModule : public PictureChannelModule {
public:
    static std::shared_ptr<DetailPictureChannelModule> create(const fnd::Json& result);

    std::int64_t pic_albumId = 0;
    std::string pic_filename;
    std::int64_t pic_num = 0;

protected:
    DetailPictureChannelModule() = default;
    void initWithResult(const fnd::Json& result) override;
    fnd::Json ownProperties() const override;
};
