#pragma once

#include "platform/foundation/files/AppFolders.h"

#include <filesystem>
#include <fstream>

namespace qvtest {

// While alive, the app folder's Documents is a plain file, so that every write of a stored file
// there fails, also for a user whom file modes do not stop; the folder comes back afterwards.
class ScopedFailingDocumentWrites {
public:
    ScopedFailingDocumentWrites()
        : documents_(fnd::AppFolders::documents()), away_(documents_.string() + ".away") {
        std::filesystem::rename(documents_, away_);
        std::ofstream(documents_) << "";
    }
    ~ScopedFailingDocumentWrites() {
        std::error_code ignored;
        std::filesystem::remove(documents_, ignored);
        std::filesystem::rename(away_, documents_, ignored);
    }
    ScopedFailingDocumentWrites(const ScopedFailingDocumentWrites&) = delete;
    ScopedFailingDocumentWrites& operator=(const ScopedFailingDocumentWrites&) = delete;

private:
    std::filesystem::path documents_;
    std::filesystem::path away_;
};

}  // namespace qvtest
