/*
 * Fixture behind the download-queue tests: it sends the queue's HTTP requests to a loopback server
 * and gives tests three ways to see the outcome. A recording listener keeps delegate messages in
 * arrival order, the record lookups poll the shared manager's current list, and the stored states
 * come from the plist on disk. The server is built in the constructor, because the set-up step
 * needs its port before a test queues anything.
 */
#include "tests/video/DownloadFixture.h"

#include "app/NetworkState.h"
#include "core/Common.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "video/DownItemInfo.h"
#include "video/DownLoadDelegate.h"
#include "video/DownManager.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace downloadtest {

std::filesystem::path siteContent() {
    return std::filesystem::path(QV_RESOURCES_DIR) / "../tools/sample-site/content";
}

std::string fileBytes(const std::filesystem::path& path) {
    // Binary mode keeps the bytes exact for comparisons. An empty file also yields "", so that
    // result alone doesn't prove the file is missing.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string siteBytes(const std::string& relative) { return fileBytes(siteContent() / relative); }

std::filesystem::path videos() { return fnd::AppFolders::documents() / "videos"; }

class RecordingListener : public DownLoadDelegate {
public:
    bool responds(Op) const override { return true; }
    void downloadOneVideoBeginLoading() override { lines.push_back("begin"); }
    void downloadProgressAndIdentity(float progress, const std::string& identity) override {
        // The id goes before the number, the reverse of the parameter order: 0.5 for id "a" is
        // recorded as "progress a 0.50".
        lines.push_back(fnd::stringWithFormat("progress %@ %.2f", identity, progress));
    }
    void downloadOneVideoFinishWithID(const std::string& identify) override { lines.push_back("finish " + identify); }
    void downloadOneVideoFailWithID(const std::string& identify) override { lines.push_back("fail " + identify); }
    void downloadAllVideoFinish() override { lines.push_back("all"); }
    void downloadVideoMergeFinish() override { lines.push_back("merge"); }
    std::vector<std::string> lines;
};

std::shared_ptr<RecordingListener> makeListener() { return std::make_shared<RecordingListener>(); }
const std::vector<std::string>& linesOf(const RecordingListener& listener) { return listener.lines; }

DownloadTest::DownloadTest() : server(qvtest::LoopbackServer::Scheme::Http, siteContent()) {}

void DownloadTest::SetUp() {
    const std::string entry = ":80:127.0.0.1:" + std::to_string(server.port());
    // The final 1 overwrites the value left by an earlier test, whose server may have had another
    // port.
    setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
    setOnWiFi(true);
}

DownManager& DownloadTest::queue() { return DownManager::sharedDownloadManager(); }

std::shared_ptr<DownItemInfo> DownloadTest::record(const std::string& identify) {
    for (const auto& item : queue().getCurrentDownList()) {
        if (item->itemVideoID == identify) return item;
    }
    return nullptr;
}

bool DownloadTest::waitForState(const std::string& identify, std::int64_t state) {
    return qvtest::runUntil([&] {
        // Looked up afresh on each poll, so a record that appears later is still found; a missing
        // one counts as not yet there.
        const auto item = record(identify);
        return item && item->itemState == state;
    });
}

bool DownloadTest::waitUntilIdle() {
    // Returns true at once if nothing has started, so queue the download first.
    return qvtest::runUntil([] { return !DownManager::sharedDownloadManager().currentStateDowning(); });
}

std::vector<std::string> DownloadTest::storedStates() {
    std::vector<std::string> states;
    const auto list = Common::plistReadArrFormFile("downInfo.plist");
    if (!list) return states;
    // Gives "a=2" for id "a" in state "2"; a missing key leaves its side empty, as in "a=".
    for (const auto& dic : *list) states.push_back(dic.value("downID", "") + "=" + dic.value("downState", ""));
    return states;
}

}  // namespace downloadtest
