/*
 * Wraps dlopen and dlsym with a sticky first failure: once `failure_` is set, later opens and
 * lookups return null at once, so a caller can resolve a whole list of functions and check
 * failure() once afterwards.
 */
#include "platform/foundation/LibraryLoader.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace fnd {

void* LibraryLoader::open(const char* fileName) {
    if (!failure_.empty()) return nullptr;
    void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library) failure_ = std::string("cannot be loaded: ") + dlerror();
    return library;
}

void* LibraryLoader::lookUp(void* library, const char* name) {
    if (!failure_.empty() || !library) return nullptr;
    void* function = dlsym(library, name);
    if (!function) failure_ = std::string("lacks ") + name;
    return function;
}

void endForMissingLibrary(const std::string& reason) {
    std::fprintf(stderr, "quorvex: %s\n", reason.c_str());
    // _Exit skips static destructors and atexit handlers.
    std::_Exit(127);
}

}  // namespace fnd
