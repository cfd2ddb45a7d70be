/*
 * Loads libxml2 on first use into one table of function pointers, kept until the program ends;
 * loadXmlLibrary() tells whether that worked and xml() hands out the table.
 */
#include "platform/foundation/text/XmlLibrary.h"

#include "platform/foundation/LibraryLoader.h"

namespace fnd {

namespace {

using LoadedXml = LoadedLibrary<XmlLibrary>;

void resolveXml(LibraryLoader& loader, void* library, XmlLibrary& functions) {
#define QV_XML_RESOLVE(name) loader.resolve(library, #name, functions.name);
    QV_XML_FUNCTIONS(QV_XML_RESOLVE)
#undef QV_XML_RESOLVE
    loader.resolve(library, "xmlFree", functions.xmlFreeHook);
}

LoadedXml loadXml() { return loadLibrary<XmlLibrary>("libxml2.so.2", "libxml2", resolveXml); }

const LoadedXml& loadedXml() {
    // A static local is initialised once even with several threads calling, so a failed load is
    // not retried either.
    static const LoadedXml loaded = loadXml();
    return loaded;
}

}  // namespace

bool loadXmlLibrary(std::string& reason) { return loadedXml().succeeded(reason); }

const XmlLibrary& xml() { return loadedXml().functions; }

}  // namespace fnd
