/*
 * Loads SDL's shared library once and fills a table of function pointers from the same name list
 * that declares them, so a name added there is also resolved.
 */
#include "platform/services/SdlLibrary.h"

#include "platform/foundation/LibraryLoader.h"

namespace svc {

namespace {

using LoadedSdl = fnd::LoadedLibrary<SdlLibrary>;

void resolveSdl(fnd::LibraryLoader& loader, void* library, SdlLibrary& functions) {
#define QV_SDL_RESOLVE(name) loader.resolve(library, #name, functions.name);
    QV_SDL_FUNCTIONS(QV_SDL_RESOLVE)
#undef QV_SDL_RESOLVE
}

LoadedSdl loadSdl() { return fnd::loadLibrary<SdlLibrary>("libSDL2-2.0.so.0", "SDL", resolveSdl); }

const LoadedSdl& loadedSdl() {
    // A failed load is kept as well: later calls report it without trying again.
    static const LoadedSdl loaded = loadSdl();
    return loaded;
}

}  // namespace

bool loadSdlLibrary(std::string& reason) { return loadedSdl().succeeded(reason); }

const SdlLibrary& sdl() { return loadedSdl().functions; }

}  // namespace svc
