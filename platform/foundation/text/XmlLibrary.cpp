#include "platform/foundation/text/XmlLibrary.h"

#include "platform/foundation/LibraryLoader.h"

namespace fnd {

namespace {

using LoadedXml = LoadedLibrary<XmlLibrary>;

LoadedXml loadXml() {
    LoadedXml loaded;
    LibraryLoader loader;
    void* const library = loader.open("libxml2.so.2");
#define QV_XML_RESOLVE(name) loader.resolve(library, #name, loaded.functions.name);
    QV_XML_FUNCTIONS(QV_XML_RESOLVE)
#undef QV_XML_RESOLVE
    loader.resolve(library, "xmlFree", loaded.functions.xmlFreeHook);
    if (!loader.failure().empty()) loaded.failure = "libxml2 " + loader.failure();
    return loaded;
}

const LoadedXml& loadedXml() {
    static const LoadedXml loaded = loadXml();
    return loaded;
}

}  // namespace

bool loadXmlLibrary(std::string& reason) { return loadedXml().succeeded(reason); }

const XmlLibrary& xml() { return loadedXml().functions; }

}  // namespace fnd
