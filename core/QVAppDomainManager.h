#pragma once

#include <string>

// The base URLs of the service's hosts (http, no trailing slash), from resources/hosts.json.
// The forum, gold-coin and mall bases come from the shared QVAppConfig's models ("" while
// those are empty).
class QVAppDomainManager {
public:
    static std::string domain();
    static std::string domainHome();
    static std::string domainFeedback();
    static std::string domainDanmu();
    static std::string domainAnalytics();
    static std::string domainComment();
    static std::string domainAttention();
    static std::string domainScore();
    static std::string domainVote();
    static std::string domainCache();
    static std::string domainGuess();
    static std::string domainMobilePic();
    static std::string domainDingshi();
    static std::string domainMsg();
    static std::string domainForum();
    static std::string domainEncourage();
    static std::string domainMall();
};
