#include "tests/net/NetTestSupport.h"

#include "platform/foundation/files/AppFolders.h"
#include "tests/support/net/RefusingPort.h"

#include <filesystem>
#include <fstream>

namespace nettest {

std::string closedPortUrl(const std::string& path) {
    // One port refusing connections for the whole run: no server of a test beside this one can take it.
    static const qvtest::RefusingPort refusing;
    return refusing.url(path);
}

void setServiceKeys(const std::string& jsonObject) {
    std::filesystem::create_directories(fnd::AppFolders::library());
    std::ofstream(fnd::AppFolders::library() / "service-keys.json") << jsonObject;
}

}  // namespace nettest
