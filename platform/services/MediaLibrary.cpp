/*
 * Opens the media libraries by versioned file name and fills a table of function pointers kept for
 * the rest of the process.
 */
#include "platform/services/MediaLibrary.h"

#include "platform/foundation/LibraryLoader.h"

namespace svc {

namespace {

// The extra step lets the version macro expand before # turns it into text: a major of 5 gives
// "libavutil.so.5".
#define QV_STRINGIFY_VALUE(value) #value
#define QV_LIBRARY_NAME(name, major) "lib" name ".so." QV_STRINGIFY_VALUE(major)

using LoadedMedia = fnd::LoadedLibrary<MediaLibrary>;

// The libraries by the major versions the stand-ins were built against.
LoadedMedia loadMedia() {
    LoadedMedia loaded;
    fnd::LibraryLoader loader;
    void* const avutil = loader.open(QV_LIBRARY_NAME("avutil", LIBAVUTIL_VERSION_MAJOR));
    void* const swresample = loader.open(QV_LIBRARY_NAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR));
    void* const swscale = loader.open(QV_LIBRARY_NAME("swscale", LIBSWSCALE_VERSION_MAJOR));
    void* const avcodec = loader.open(QV_LIBRARY_NAME("avcodec", LIBAVCODEC_VERSION_MAJOR));
    void* const avformat = loader.open(QV_LIBRARY_NAME("avformat", LIBAVFORMAT_VERSION_MAJOR));
// The list's first column names the handle variables above, so the two must match.
#define QV_MEDIA_RESOLVE(library, name) loader.resolve(library, #name, loaded.functions.name);
    QV_MEDIA_FUNCTIONS(QV_MEDIA_RESOLVE)
#undef QV_MEDIA_RESOLVE
    if (!loader.failure().empty()) loaded.failure = "the media libraries " + loader.failure();
    return loaded;
}

const LoadedMedia& loadedMedia() {
    // Initialised once, even when several threads call first; a failure is kept too, with no
    // second try.
    static const LoadedMedia loaded = loadMedia();
    return loaded;
}

}  // namespace

bool loadMediaLibrary(std::string& reason) { return loadedMedia().succeeded(reason); }

const MediaLibrary& av() { return loadedMedia().functions; }

}  // namespace svc
