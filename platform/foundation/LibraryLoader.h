#pragma once

// Opens shared libraries on first use instead of at the program's start, and looks up their
// functions. A library opened here stays loaded for the process, as if it had been linked.

#include <string>

namespace fnd {

class LibraryLoader {
public:
    // Opens the library by its file name (its soname); nullptr once anything has failed.
    void* open(const char* fileName);
    // Looks a function up in an opened library; leaves it null and records why when it is missing.
    template <class Function>
    void resolve(void* library, const char* name, Function*& function) {
        function = reinterpret_cast<Function*>(lookUp(library, name));
    }
    // Empty while everything was found; otherwise the first reason.
    const std::string& failure() const { return failure_; }

private:
    void* lookUp(void* library, const char* name);

    std::string failure_;
};

// What a first use loaded: a library's functions, or why they could not be loaded.
template <class Functions>
struct LoadedLibrary {
    Functions functions;
    std::string failure;

    // True when everything was found; otherwise false with the reason.
    bool succeeded(std::string& reason) const {
        if (failure.empty()) return true;
        reason = failure;
        return false;
    }
};

// Says why a library the program cannot do without could not be loaded, and ends the program, as
// the system's loader would have done for a linked library.
[[noreturn]] void endForMissingLibrary(const std::string& reason);

// The functions of a library the program cannot do without; ends the program when they are missing.
template <class Functions>
Functions functionsOrEnd(const LoadedLibrary<Functions>& loaded) {
    std::string reason;
    if (!loaded.succeeded(reason)) endForMissingLibrary(reason);
    return loaded.functions;
}

// Opens one library and looks up its functions with `resolveAll(loader, library, functions)`; a
// failure names the library by `label`.
template <class Functions, class ResolveAll>
LoadedLibrary<Functions> loadLibrary(const char* fileName, const char* label, ResolveAll resolveAll) {
    LoadedLibrary<Functions> loaded;
    LibraryLoader loader;
    void* const library = loader.open(fileName);
    resolveAll(loader, library, loaded.functions);
    if (!loader.failure().empty()) loaded.failure = std::string(label) + " " + loader.failure();
    return loaded;
}

}  // namespace fnd
