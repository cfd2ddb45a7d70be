#pragma once

#include "follow/AttentionTeamManager.h"
#include "platform/foundation/Json.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <string>
#include <vector>

namespace followtest {

// A catalogue team object.
fnd::Json teamObject(const std::string& name, const std::string& key, const std::string& type,
                     const std::string& league = "", const std::string& alias = "");
// A catalogue group object.
fnd::Json groupObject(const std::string& name, std::vector<fnd::Json> list);

// A small catalogue:
//   "篮球": 全部 (g1), 海城飞鲨 (t1, league 星河联赛, alias 飞鲨), 云岭雪豹 (t2, league 星河联赛, no alias)
//   "银河超级联赛": 全部 (g2, league 银河超级联赛), 江东流星 (t3, 足球)
//   "其他": 篮球视界 (t5, type 综合), 海城飞鲨 (t1 again)
fnd::Json smallCatalogue();

// Puts the catalogue into the store as a finished load would, with the stored choice applied.
void loadCatalogue(const fnd::Json& catalogue);
// The catalogue item of the store by group and child index.
AttentionTeamManager::TeamItemPtr child(std::size_t group, std::size_t index);
// The names of a list of items, in order.
std::vector<std::string> namesOf(const AttentionTeamManager::TeamList& items);
// The followed-teams file read with the property-list reader.
fnd::Json storedFile();
void writeStoredFile(const fnd::Json& value);
// The followed-teams store of the process.
inline AttentionTeamManager& store() { return AttentionTeamManager::sharedManager(); }

}  // namespace followtest

// A loopback server that every service host name reaches (port 80 of any name).
class FollowServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    qvtest::LoopbackServer server;
};
