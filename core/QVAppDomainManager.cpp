#include "core/QVAppDomainManager.h"

#include "core/HostTable.h"
#include "core/QVAppConfig.h"

namespace {

std::string host(const char* name) { return HostTable::shared().host(name); }

std::string domainOf(const std::shared_ptr<QVAppProjectModel>& model) { return model ? model->domain() : ""; }

}  // namespace

std::string QVAppDomainManager::domain() { return host("mainContent"); }
std::string QVAppDomainManager::domainHome() { return host("home"); }
std::string QVAppDomainManager::domainFeedback() { return host("feedback"); }
std::string QVAppDomainManager::domainDanmu() { return host("danmu"); }
std::string QVAppDomainManager::domainAnalytics() { return host("analytics"); }
std::string QVAppDomainManager::domainComment() { return host("comment"); }
std::string QVAppDomainManager::domainAttention() { return host("attention"); }
std::string QVAppDomainManager::domainScore() { return host("score"); }
std::string QVAppDomainManager::domainVote() { return host("vote"); }
std::string QVAppDomainManager::domainCache() { return host("cache"); }
std::string QVAppDomainManager::domainGuess() { return host("guess"); }
std::string QVAppDomainManager::domainMobilePic() { return host("mobilePic"); }
std::string QVAppDomainManager::domainDingshi() { return host("dingshi"); }
std::string QVAppDomainManager::domainMsg() { return host("msg"); }
std::string QVAppDomainManager::domainForum() { return domainOf(QVAppConfig::sharedInstance().bbs); }
std::string QVAppDomainManager::domainEncourage() { return domainOf(QVAppConfig::sharedInstance().encourage); }
std::string QVAppDomainManager::domainMall() { return domainOf(QVAppConfig::sharedInstance().mall); }
