// Which addresses the app names itself (loopback hosts and the hosts of its host table), so that
// requests there keep their reach; any other address is outside content.
#include "core/AppNamedAddresses.h"

#include "platform/foundation/net/Url.h"

#include <gtest/gtest.h>

TEST(AppNamedAddressesTest, LoopbackHostsAndTheHostTablesHostsAreNamed) {
    const struct {
        const char* address;
        bool named;
    } cases[] = {
        {"http://127.0.0.1:12345/videos/a.m3u8", true},
        {"http://localhost/a", true},
        {"http://www.qv.quorvex.test/news/1.htm", true},      // a site domain
        {"http://deep.img.qvcdn.quorvex.test/a.png", true},    // below a site domain
        {"http://HLS.quorvex.test/live/main.m3u8", true},      // an entry's host, any case
        {"https://lottery.quorvex.test/?from=quorvex", true},  // an entry's host
        {"http://bifen.qv.quorvex.test/1", true},              // a bare host entry
        {"http://quorvex.test/", false},
        {"http://lottery.quorvex.test.example/", false},
        {"http://leads.here.example:8080/a", false},
        {"http://192.168.1.1/", false},
        {"http://10.0.0.8/admin", false},
    };
    for (const auto& c : cases) {
        const auto url = fnd::Url::parse(c.address);
        ASSERT_TRUE(url) << c.address;
        EXPECT_EQ(isAddressTheAppNames(*url), c.named) << c.address;
    }
}
