/*
 * Answers folder paths as text and makes subfolders on demand.
 */
#include "core/FolderPaths.h"

#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/format/StringWithFormat.h"

std::string documentFolder() { return fnd::AppFolders::documents().string(); }

std::string cachesFolder() { return fnd::AppFolders::caches().string(); }

std::string createSubFolder(std::string_view folder, std::string_view name) {
    const std::string path = fnd::stringWithFormat("%@/%@", folder, name);
    // An existing folder is left as it is. A plain file at that path is no directory, so creation
    // is tried then too.
    if (!fnd::FileSystem::isDirectory(path)) fnd::FileSystem::createDirectory(path);
    return path;
}
