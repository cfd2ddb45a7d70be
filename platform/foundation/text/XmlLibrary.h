#pragma once

// libxml2, which only the cleaning of posted HTML uses, is loaded when a fragment is first cleaned,
// not when the program starts. Callers use it through xml().

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>

#include <string>

namespace fnd {

// Every libxml2 function the program calls.
#define QV_XML_FUNCTIONS(X)                                                                                 \
    X(htmlNodeDumpFormatOutput)                                                                             \
    X(htmlReadMemory)                                                                                       \
    X(xmlAddNextSibling) X(xmlBufferContent) X(xmlBufferCreate) X(xmlBufferFree) X(xmlBufferLength)         \
        X(xmlDocGetRootElement) X(xmlFindCharEncodingHandler) X(xmlFreeDoc) X(xmlFreeNode) X(xmlGetProp)    \
            X(xmlNodeListGetString) X(xmlOutputBufferClose) X(xmlOutputBufferCreateBuffer) X(xmlRemoveProp) \
                X(xmlUnlinkNode)

struct XmlLibrary {
#define QV_XML_POINTER(name) decltype(&::name) name = nullptr;
    QV_XML_FUNCTIONS(QV_XML_POINTER)
#undef QV_XML_POINTER
    // The library's deallocator is a variable of the library's own, read where it is called.
    xmlFreeFunc* xmlFreeHook = nullptr;
    void free(void* memory) const { (*xmlFreeHook)(memory); }
};

// Loads libxml2 the first time (any thread); false, with the reason, when it cannot be.
bool loadXmlLibrary(std::string& reason);
// libxml2's functions; only after loadXmlLibrary() returned true.
const XmlLibrary& xml();

}  // namespace fnd
