#pragma once

#include "platform/foundation/JsonFwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PictureChannelModule;
class DetailPictureChannelModule;

// The picture channel's client of the mobile picture host: the home lists, one page of a
// category and the pictures of an album. Each operation is one GET through the block request
// layer; the completion runs on the main loop with the built models and a flag: 1 lists
// delivered (possibly empty), 2 the request failed, 0 the answer has not the expected shape
// (then no lists).
class PictureChannelHttpHelper {
public:
    using AlbumList = std::vector<std::shared_ptr<PictureChannelModule>>;
    using PictureList = std::vector<std::shared_ptr<DetailPictureChannelModule>>;
    using HomeBlock = std::function<void(std::optional<AlbumList> basketballFocus,
                                         std::optional<AlbumList> footballFocus, std::optional<AlbumList> basketball,
                                         std::optional<AlbumList> football, std::optional<AlbumList> other,
                                         std::int64_t flag)>;
    using PageBlock = std::function<void(std::optional<AlbumList> list, std::int64_t flag)>;
    using DetailBlock = std::function<void(std::optional<PictureList> list, std::int64_t flag)>;

    // "/?json": the focus lists and the first lists of the categories.
    static void requestGetByBlock(HomeBlock block);
    // "/nba?json&num=N", "/zuqiu?json&num=N", "/other?json&num=N".
    static void requestGetNBAByPageIndex(std::int64_t pageIndex, PageBlock block);
    static void requestGetFootballByPageIndex(std::int64_t pageIndex, PageBlock block);
    static void requestGetOthersByPageIndex(std::int64_t pageIndex, PageBlock block);
    // "/ID?json": the pictures of an album.
    static void requestGetDetailByAlbumID(std::int64_t albumId, DetailBlock block);

    // The addresses of the requests.
    static std::string homeURL();
    static std::string pageURL(const char* category, std::int64_t pageIndex);
    static std::string albumURL(std::int64_t albumId);
    // The address of a file of the picture file host ("/" and the path appended to its base).
    static std::string pictureFileURL(const std::string& path);
    // The albums or pictures of a value, in order: one per element that is a non-empty object;
    // a value that is not an array gives none.
    static AlbumList albumsOfArray(const fnd::Json& array);
    static PictureList picturesOfArray(const fnd::Json& array);
};
