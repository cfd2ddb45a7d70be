#include "platform/services/MediaLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace svc {

namespace {

#define QV_STRINGIFY_VALUE(value) #value
#define QV_LIBRARY_NAME(name, major) "lib" name ".so." QV_STRINGIFY_VALUE(major)

struct LoadedMedia {
    MediaLibrary functions;
    std::string failure;
};

// The libraries by the major versions the stand-ins were built against.
LoadedMedia load() {
    LoadedMedia loaded;
    struct Handles {
        void* avutil;
        void* swresample;
        void* swscale;
        void* avcodec;
        void* avformat;
    } handles{};
    const auto open = [&](void*& handle, const char* name) {
        if (!loaded.failure.empty()) return;
        handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (!handle) loaded.failure = std::string("the media libraries cannot be loaded: ") + dlerror();
    };
    open(handles.avutil, QV_LIBRARY_NAME("avutil", LIBAVUTIL_VERSION_MAJOR));
    open(handles.swresample, QV_LIBRARY_NAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR));
    open(handles.swscale, QV_LIBRARY_NAME("swscale", LIBSWSCALE_VERSION_MAJOR));
    open(handles.avcodec, QV_LIBRARY_NAME("avcodec", LIBAVCODEC_VERSION_MAJOR));
    open(handles.avformat, QV_LIBRARY_NAME("avformat", LIBAVFORMAT_VERSION_MAJOR));
    if (!loaded.failure.empty()) return loaded;
    // The libraries stay loaded for the process, as if they had been linked.
#define QV_MEDIA_RESOLVE(library, name)                                                                   \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(handles.library, #name));            \
    if (!loaded.functions.name && loaded.failure.empty()) loaded.failure = "the media libraries lack " #name;
    QV_MEDIA_FUNCTIONS(QV_MEDIA_RESOLVE)
#undef QV_MEDIA_RESOLVE
    return loaded;
}

const LoadedMedia& loadedMedia() {
    static const LoadedMedia loaded = load();
    return loaded;
}

}  // namespace

bool loadMediaLibrary(std::string& reason) {
    const LoadedMedia& loaded = loadedMedia();
    if (loaded.failure.empty()) return true;
    reason = loaded.failure;
    return false;
}

const MediaLibrary& av() { return loadedMedia().functions; }

}  // namespace svc
