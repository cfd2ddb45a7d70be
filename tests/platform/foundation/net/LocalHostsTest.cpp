/*
 * Sorts hosts and addresses into this machine, the local network and the rest of the web. Host
 * strings go to isLocalNetworkHost() and isLoopbackHost(), parsed URLs to isRemoteWebAddress(),
 * and binary socket addresses to isLocalNetworkAddress(), so the ranges are tested both before and
 * after a name is resolved. Each test walks a table of inputs and expected answers; the rows share
 * no state, and a failing table row prints its input.
 */
#include "platform/foundation/net/LocalHosts.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <string>
#include <vector>

TEST(LocalHostsTest, LoopbackAndPrivateNetworksInEveryWriting) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"localhost", true},          {"LocalHost.", true},       {"video.localhost", true},
        {"127.0.0.1", true},          {"127.255.255.254", true},  {"127.1", true},
        {"2130706433", true},         {"0x7f.1", true},           {"0177.0.0.1", true},
        {"0.0.0.0", true},            {"10.1.2.3", true},         {"172.16.0.1", true},
        {"172.31.255.255", true},     {"192.168.1.1", true},      {"169.254.169.254", true},
        {"::1", true},                {"::", true},               {"0:0:0:0:0:0:0:1", true},
        {"::ffff:127.0.0.1", true},   {"::ffff:7f00:1", true},    {"fd12:3456::1", true},
        {"fe80::1%25eth0", true},     {"FE80::1", true},
        {"100.64.0.0", true},         {"100.127.255.255", true},  {"::ffff:100.100.1.1", true},
        {"64:ff9b::7f00:1", true},    {"[64:ff9b::10.0.0.1]", true}, {"64:ff9b::100.64.0.1", true},
        {"64:ff9b::a9fe:a9fe", true},
        {"100.63.255.255", false},    {"100.128.0.0", false},     {"64:ff9b::8.8.8.8", false},
        {"64:ff9b:0:1::10.0.0.1", false},
        {"172.32.0.1", false},        {"172.15.255.255", false},  {"11.0.0.1", false},
        {"192.169.0.1", false},       {"8.8.8.8", false},         {"2001:db8::1", false},
        {"::ffff:8.8.8.8", false},    {"bbs.qv.quorvex.test", false}, {"localhost.quorvex.test", false},
        {"notlocalhost", false},      {"", false},
    };
    for (const auto& [host, local] : cases) EXPECT_EQ(fnd::isLocalNetworkHost(host), local) << host;
}

// The transfer library percent-decodes a host before it resolves it: hosts are judged decoded,
// and one that does not decode (or decodes to another escape) is taken for local.
TEST(LocalHostsTest, PercentEncodedHostsAreJudgedAsTheyAreDialled) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"%31%32%37.0.0.1", true},   {"%6c%6fcalhost", true},   {"127.0.0.%31", true},
        {"%31%30.0.0.1", true},      {"%2531%2532%2537.0.0.1", true}, {"%zz.quorvex.test", true},
        {"%", true},                 {"www.%71v.quorvex.test", false}, {"fe80::1%25eth0", true},
    };
    for (const auto& [host, local] : cases) EXPECT_EQ(fnd::isLocalNetworkHost(host), local) << host;
    EXPECT_TRUE(fnd::isLoopbackHost("%31%32%37.0.0.1"));
    EXPECT_FALSE(fnd::isLoopbackHost("%31%30.0.0.1"));
    EXPECT_FALSE(fnd::isRemoteWebAddress(*fnd::Url::parse("http://%31%32%37.0.0.1:12345/a.mp4")));
}

// Loopback alone: this machine, not the private networks.
TEST(LocalHostsTest, LoopbackIsThisMachineOnly) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"localhost", true},  {"127.1", true},        {"2130706433", true},   {"0.0.0.0", true},
        {"[::1]", true},      {"::", true},           {"::ffff:127.0.0.1", true},
        {"10.1.2.3", false},  {"192.168.1.1", false}, {"fd12:3456::1", false}, {"fe80::1", false},
        {"::ffff:10.0.0.1", false}, {"100.64.0.1", false}, {"64:ff9b::127.0.0.1", false},
        {"quorvex.test", false},    {"", false},
    };
    for (const auto& [host, loopback] : cases) EXPECT_EQ(fnd::isLoopbackHost(host), loopback) << host;
    EXPECT_TRUE(fnd::isRemoteWebAddress(*fnd::Url::parse("https://www.qv.quorvex.test/a")));
    EXPECT_FALSE(fnd::isRemoteWebAddress(*fnd::Url::parse("http://127.0.0.1:12345/a.mp4")));
    // Not simply the opposite of isLoopbackHost(): a file URL is no web address even though it
    // names no loopback host.
    EXPECT_FALSE(fnd::isRemoteWebAddress(*fnd::Url::parse("file:///tmp/a.html")));
}

// What a name resolved to, as the transfer is about to dial it.
TEST(LocalHostsTest, DialledAddressesOfTheLocalNetwork) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"127.0.0.1", true},        {"127.3.2.1", true},         {"0.0.0.0", true},          {"10.0.0.7", true},
        {"172.20.1.1", true},       {"192.168.178.1", true},     {"169.254.169.254", true},  {"::1", true},
        {"::", true},               {"fe80::1", true},           {"fd00::2", true},          {"::ffff:127.0.0.1", true},
        {"::ffff:192.168.0.1", true}, {"::127.0.0.1", true},      {"100.64.0.1", true},       {"100.127.0.9", true},
        {"64:ff9b::127.0.0.1", true}, {"64:ff9b::192.168.0.1", true}, {"64:ff9b::100.64.2.3", true},
        {"100.128.0.1", false},     {"64:ff9b::8.8.4.4", false},
        {"8.8.8.8", false},         {"172.32.0.1", false},       {"2001:db8::1", false},     {"::ffff:8.8.8.8", false},
    };
    for (const auto& [text, local] : cases) {
        // Zeroed anew for each row, so no bytes of the previous address remain. The storage is
        // large and aligned enough for either family, and both pointers view the same bytes.
        sockaddr_storage storage{};
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
        if (::inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
            v4->sin_family = AF_INET;
        } else {
            // A mistyped row must end the test: left unparsed, its zeroed bytes would be judged as
            // ::, which is local.
            ASSERT_EQ(::inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr), 1) << text;
            v6->sin6_family = AF_INET6;
        }
        EXPECT_EQ(fnd::isLocalNetworkAddress(*reinterpret_cast<const sockaddr*>(&storage)), local) << text;
    }
}
