#pragma once

#include "core/BaseObject.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Font.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct KRTBannerItem;
struct QVPlayConfigModel;
class SchemeItem;

// The process's one holder of every setting the server may change without a release: base
// URLs, polling intervals, feature switches, service descriptions, news labels, ad slots, and
// the app-wide fonts and row heights (larger on large screens). Created on first use with the
// built-in defaults; host values come from resources/hosts.json. Used on the main thread.
//
// Texts that may be "none" are empty. Intervals and counts stay positive: their setters ignore
// zero and negative values, so no timer runs at 0 seconds and no division by a count fails.
class AppConfig : public BaseObject {
public:
    static AppConfig& sharedManager();
    // Forgets the shared object; the next sharedManager() builds it afresh.
    static void resetForTesting();

    // Fills every built-in default.
    void setConfigDefault();

    // ---- Base URLs, URL parts and texts ----
    const std::string& urlDomain() const { return urlDomain_; }
    // Stores the base URL; urlIsM245 becomes whether it is exactly the alternative main host's.
    void setUrlDomain(const std::string& urlDomain);
    bool urlIsM245 = false;
    std::string urlPhp;
    std::string urlHtm;
    std::string protocol;
    std::string bakMainURL;
    std::string matchDomain;
    std::string teamSupportDomain;
    std::string bifen_domain;
    std::string iconNBADomain;
    std::string iconZuqiuDomain;
    std::string iconOtherDomain;
    std::string iconNBAType;
    std::string iconZuqiuType;
    std::string iconOtherType;
    std::string bannerURL;
    // The lottery pages; a value that reads as "" (null, a non-text) changes nothing.
    const std::string& caipiaoHome() const { return caipiaoHome_; }
    const std::string& caipaioZuqiu() const { return caipaioZuqiu_; }
    const std::string& caipiaoNba() const { return caipiaoNba_; }
    void setCaipiaoHome(const fnd::Json& caipiaoHome);
    void setCaipaioZuqiu(const fnd::Json& caipaioZuqiu);
    void setCaipiaoNba(const fnd::Json& caipiaoNba);
    std::string caipiaoTitle;
    bool caipiaoIsShow = false;
    std::string input_tip;

    // ---- Intervals and counts (kept positive) ----
    long long liveTextTimerInterval() const { return liveTextTimerInterval_; }
    long long liveTextSection_num() const { return liveTextSection_num_; }
    long long liveTextLarge_sec_num() const { return liveTextLarge_sec_num_; }
    long long danmu_interval() const { return danmu_interval_; }
    long long danmu_section_num() const { return danmu_section_num_; }
    long long bifen_interval() const { return bifen_interval_; }
    long long timerInterval() const { return timerInterval_; }
    long long timerIntervalQuorvex() const { return timerIntervalQuorvex_; }
    long long matchInterval() const { return matchInterval_; }
    double commentSectionNum() const { return commentSectionNum_; }
    long long backgroundTime() const { return backgroundTime_; }
    void setLiveTextTimerInterval(long long value);
    void setLiveTextSection_num(long long value);
    void setLiveTextLarge_sec_num(long long value);
    void setDanmu_interval(long long value);
    void setDanmu_section_num(long long value);
    void setBifen_interval(long long value);
    void setTimerInterval(long long value);
    void setTimerIntervalQuorvex(long long value);
    void setMatchInterval(long long value);
    void setCommentSectionNum(double value);
    void setBackgroundTime(long long value);

    // ---- Versions and other numbers ----
    long long textLiveVersion = 0;
    long long danmu_version = 0;
    long long bifen_version = 0;
    long long intergralvVersion = 0;
    long long matchVersion = 0;
    long long commentVersion = 0;
    long long updalodSizeLimit = 0;
    long long appSchemeVersion = 0;
    long long showTimes = 0;
    long long rowHeightNormal = 0;
    long long rowHeightLow = 0;
    long long rowHeightOver = 0;

    // ---- Switches ----
    bool teamSupportRepeatAble = false;
    bool haveLive = false;
    bool haveJijing = false;
    bool haveLuxiang = false;
    bool haveVideotop = false;
    bool haveNewsTop = false;
    bool havePicture = false;
    bool haveBarVideo = false;
    bool haveBanner = false;
    bool live_tv = false;
    bool isiPhone6_6Plus = false;
    bool haveBarQuorvex = false;
    bool haveBarNews = false;
    bool haveBarShuju = false;
    bool haveBarBbs = false;

    // ---- Dictionaries and lists (null = none) ----
    fnd::Json bbs;
    fnd::Json encourage;
    fnd::Json mall;
    fnd::Json news;
    fnd::Json index_by_care;
    fnd::Json advert_config;
    fnd::Json dictBannerIsClosed;
    std::vector<std::shared_ptr<QVPlayConfigModel>> play_configs;
    std::vector<std::shared_ptr<SchemeItem>> appSchemeList;

    // ---- Ad slots (filled by the launch-ad screen) ----
    std::shared_ptr<KRTBannerItem> bannerRootFocusHead;
    std::shared_ptr<KRTBannerItem> bannerRootImportantHead;
    std::shared_ptr<KRTBannerItem> bannerALl;
    std::shared_ptr<KRTBannerItem> bannerOver;
    std::shared_ptr<KRTBannerItem> bannerHomePageNewsList;
    std::shared_ptr<KRTBannerItem> bannerNewsZuqiuNeiye;
    std::shared_ptr<KRTBannerItem> bannerNewsNBANeiye;
    std::shared_ptr<KRTBannerItem> bannerZuqiuNewsTop;
    std::shared_ptr<KRTBannerItem> bannerNBANewsTop;
    std::shared_ptr<KRTBannerItem> startupScreen;
    std::shared_ptr<KRTBannerItem> bannerNBAFocusImage;
    std::shared_ptr<KRTBannerItem> bannerZuqiuFocusImage;
    std::shared_ptr<KRTBannerItem> bannerZuqiuNewsList;
    std::shared_ptr<KRTBannerItem> bannerFocusNewsList;
    std::shared_ptr<KRTBannerItem> bannerNbaNewsList;
    std::shared_ptr<KRTBannerItem> bannerVideoZuqiuRecommend;
    std::shared_ptr<KRTBannerItem> bannerVideoZuqiuNewest;
    std::shared_ptr<KRTBannerItem> bannerVideoZuqiuReplay;
    std::shared_ptr<KRTBannerItem> bannerVideoNBARecommend;
    std::shared_ptr<KRTBannerItem> bannerVideoNBANewest;
    std::shared_ptr<KRTBannerItem> bannerVideoNBAReplay;
    std::shared_ptr<KRTBannerItem> bannerVideoFocus;
    std::shared_ptr<KRTBannerItem> bannerVideoNBANeiye;
    std::shared_ptr<KRTBannerItem> bannerVideoZuqiuNeiye;
    std::shared_ptr<KRTBannerItem> bannerPopHomePage;
    std::shared_ptr<KRTBannerItem> bannerPopMallHomePage;
    std::shared_ptr<KRTBannerItem> bannerFocus;
    std::shared_ptr<KRTBannerItem> bannerImprotant;

    // ---- Fonts: created on first read, 2 points larger on large screens ----
    const gfx::Font& fontSmallSystem();
    const gfx::Font& fontSmallBold();
    const gfx::Font& fontNormalSystem();
    // Larger only on the two large phone screens, not on tablets.
    const gfx::Font& fontNormalBold();
    const gfx::Font& fontBigSystem();
    const gfx::Font& fontBigBold();
    void setFontSmallSystem(const gfx::Font& font) { fontSmallSystem_ = font; }
    void setFontSmallBold(const gfx::Font& font) { fontSmallBold_ = font; }
    void setFontNormalSystem(const gfx::Font& font) { fontNormalSystem_ = font; }
    void setFontNormalBold(const gfx::Font& font) { fontNormalBold_ = font; }
    void setFontBigSystem(const gfx::Font& font) { fontBigSystem_ = font; }
    void setFontBigBold(const gfx::Font& font) { fontBigBold_ = font; }
    // A new (bold) system font of the size, 2 points larger on large screens.
    static gfx::Font fontCustomWithSize(double size);
    static gfx::Font fontBoldCustomWithSize(double size);

    // ---- Look-ups ----
    // The logo base / extension for a sport word ("basketball", "nba", "lanqiu", "football",
    // "zuqiu", "others", "other"; exact and case-sensitive); "" for any other word.
    std::string iconDomainByType(const std::string& type) const;
    std::string iconTypeByType(const std::string& type) const;
    // The logo base / extension for a match's label text.
    std::string iconDomainByLabels(const std::string& labels) const;
    std::string iconTypeByLabels(const std::string& labels) const;
    // Answers the first value; layout code relies on getting it back unchanged.
    static long long numAddWithOriginValue(long long originValue, long long addValue);

    // True on a 750 x 1334 or 1242 x 2208 pixel screen.
    static bool isLargePhoneScreen();

    // ---- The other-apps list ("schemeApp.plist" in Documents) ----
    static constexpr const char* kSchemeFileName = "schemeApp.plist";
    // Loads the stored list when its version is appSchemeVersion; otherwise requests the list
    // again and, when the answer decrypts to a dictionary, stores and loads it.
    void updateSchemeClientInfoToLocal();
    // Loads a list dictionary ("version", "list"); anything but a dictionary changes nothing.
    void setSchemeInfoWithDic(const fnd::Json& dic);
    // A new entry holding the first entry named `appType` with its template filled from
    // `dataList`; null when no entry has that name.
    std::shared_ptr<SchemeItem> getSchemeClientOpenURLWithAPPType(const std::string& appType,
                                                                 const std::vector<std::string>& dataList) const;

private:
    std::string urlDomain_;
    std::string caipiaoHome_;
    std::string caipaioZuqiu_;
    std::string caipiaoNba_;
    long long liveTextTimerInterval_ = 0;
    long long liveTextSection_num_ = 0;
    long long liveTextLarge_sec_num_ = 0;
    long long danmu_interval_ = 0;
    long long danmu_section_num_ = 0;
    long long bifen_interval_ = 0;
    long long timerInterval_ = 0;
    long long timerIntervalQuorvex_ = 0;
    long long matchInterval_ = 0;
    double commentSectionNum_ = 0;
    long long backgroundTime_ = 0;
    std::optional<gfx::Font> fontSmallSystem_;
    std::optional<gfx::Font> fontSmallBold_;
    std::optional<gfx::Font> fontNormalSystem_;
    std::optional<gfx::Font> fontNormalBold_;
    std::optional<gfx::Font> fontBigSystem_;
    std::optional<gfx::Font> fontBigBold_;
};
