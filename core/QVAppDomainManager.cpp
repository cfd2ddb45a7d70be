/*
 * Answers the base address of each service by name. The forum, encourage and mall addresses are
 * read from the models of the shared QVAppConfig, the others from the host table. Nothing is kept
 * here: each call looks its address up again, so a new configuration dictionary shows in the next
 * answer.
 */
#include "core/QVAppDomainManager.h"

#include "core/HostTable.h"
#include "core/QVAppConfig.h"

namespace {

std::string domainHost(const char* name) { return HostTable::shared().host(name); }

// The encourage model is passed here as a pointer to its base type, which holds the domain.
std::string domainOf(const std::shared_ptr<QVAppProjectModel>& model) { return model ? model->domain() : ""; }

}  // namespace

// The general domain is stored under "mainContent", so a renamed key must change here and in the
// host table together.
std::string QVAppDomainManager::domain() { return domainHost("mainContent"); }
std::string QVAppDomainManager::domainHome() { return domainHost("home"); }
std::string QVAppDomainManager::domainFeedback() { return domainHost("feedback"); }
std::string QVAppDomainManager::domainDanmu() { return domainHost("danmu"); }
std::string QVAppDomainManager::domainAnalytics() { return domainHost("analytics"); }
std::string QVAppDomainManager::domainComment() { return domainHost("comment"); }
std::string QVAppDomainManager::domainAttention() { return domainHost("attention"); }
std::string QVAppDomainManager::domainScore() { return domainHost("score"); }
std::string QVAppDomainManager::domainVote() { return domainHost("vote"); }
std::string QVAppDomainManager::domainCache() { return domainHost("cache"); }
std::string QVAppDomainManager::domainGuess() { return domainHost("guess"); }
std::string QVAppDomainManager::domainMobilePic() { return domainHost("mobilePic"); }
std::string QVAppDomainManager::domainDingshi() { return domainHost("dingshi"); }
std::string QVAppDomainManager::domainMsg() { return domainHost("msg"); }
std::string QVAppDomainManager::domainForum() { return domainOf(QVAppConfig::sharedInstance().bbs); }
std::string QVAppDomainManager::domainEncourage() { return domainOf(QVAppConfig::sharedInstance().encourage); }
std::string QVAppDomainManager::domainMall() { return domainOf(QVAppConfig::sharedInstance().mall); }
