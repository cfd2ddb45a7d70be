#include "platform/services/SdlLibrary.h"

#include "platform/foundation/LibraryLoader.h"

namespace svc {

namespace {

using LoadedSdl = fnd::LoadedLibrary<SdlLibrary>;

LoadedSdl loadSdl() {
    LoadedSdl loaded;
    fnd::LibraryLoader loader;
    void* const library = loader.open("libSDL2-2.0.so.0");
#define QV_SDL_RESOLVE(name) loader.resolve(library, #name, loaded.functions.name);
    QV_SDL_FUNCTIONS(QV_SDL_RESOLVE)
#undef QV_SDL_RESOLVE
    if (!loader.failure().empty()) loaded.failure = "SDL " + loader.failure();
    return loaded;
}

const LoadedSdl& loadedSdl() {
    static const LoadedSdl loaded = loadSdl();
    return loaded;
}

}  // namespace

bool loadSdlLibrary(std::string& reason) { return loadedSdl().succeeded(reason); }

const SdlLibrary& sdl() { return loadedSdl().functions; }

}  // namespace svc
