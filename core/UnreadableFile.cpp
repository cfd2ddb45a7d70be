/*
 * Turns a bare file name into a path in the Documents folder and leaves the reading and moving
 * aside to the platform's stored-file functions. The two OrSetAside readers differ only in the
 * root they demand, while readStoredDictionary hands back the reader's full result.
 */
#include "core/UnreadableFile.h"

#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/StoredPropertyList.h"

bool moveUnreadableFileAside(const std::string& fileName) {
    return fnd::moveUnreadableFileAside(fnd::AppFolders::documents() / fileName);
}

std::optional<fnd::Json> readListOrSetAside(const std::string& fileName) {
    return fnd::readStoredPropertyList(fnd::AppFolders::documents() / fileName, fnd::PropertyListRoot::list);
}

std::optional<fnd::Json> readDictionaryOrSetAside(const std::string& fileName) {
    return fnd::readStoredPropertyList(fnd::AppFolders::documents() / fileName, fnd::PropertyListRoot::dictionary);
}

fnd::StoredFileRead readStoredDictionary(const std::string& fileName) {
    return fnd::readStoredFile(fnd::AppFolders::documents() / fileName, fnd::propertyListFormat(fnd::StoredRoot::dictionary));
}
