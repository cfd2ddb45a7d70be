#pragma once

#include "platform/foundation/date/Date.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "ui/BaeScrollViewController.h"
#include "ui/DWBtnSelectView.h"
#include "web/PullRefreshWebview.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class PullTableVSegment;
class ZRankingTool;

// The data tab: a bar of league buttons over one horizontally paged page per league of the
// ranking menu. A page is a pull-to-refresh web page of the league's address or, when the
// configuration asks for native pages as the pages are built, a ranking table with a bar of
// ranking segments. The menu is fetched on the first appearance (again while it is missing);
// each page loads when first shown and again only after the load times were cleared.
class IntergralRankingVC : public BaeScrollViewController,
                           public DWBtnTitleDelete,
                           public PullWebviewDelegate,
                           public ui::TableViewDataSource {
public:
    std::string className() const override { return "IntergralRankingVC"; }
    ~IntergralRankingVC() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

    void initData();
    void redrawHeahSwithbtnV();
    void setSwitchBtnVDefaultPos();
    void btnSelectIndexAction(long index) override;
    void initScrollViewWithFrame(const gfx::Rect& frame) override;
    std::vector<std::shared_ptr<ui::View>> createScrollViewContentVs();
    void scrollPageEventIndex(std::int64_t index);
    void scrollEndUpdateTable();
    void activeFormBackGround();

    // Web pages.
    bool shouldStartLoadWithRequest(const fnd::UrlRequest& request, ui::WebViewNavigationType type) override;
    void pullWebviewState(long state, PullRefreshWebview& webview) override;

    std::string getTeamURLWithName(const std::string& name) const;
    std::vector<std::string> getAllTeamLabels() const;
    std::string getTeamNameWithLabel(const std::string& label) const;

    // Native pages.
    void pullSegmentGetSubViewContentAtIndex(long segment);
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) override;

    long selectIndexInSwitch() const;
    long numberViewsInContentScrollv() const;
    std::string currentTitleInSwitchBtns() const;

    using DWBtnTitleDelete::responds;
    using PullWebviewDelegate::responds;
    using ui::TableViewDataSource::responds;

    std::shared_ptr<DWBtnSelectView> switchBtn;
    std::shared_ptr<ZRankingTool> rankTool;
    // Last load time of each page, under the decimal text of its 1-based button index.
    std::map<std::string, fnd::Date> pullDateDic;
    std::vector<bool> firstLoadArray;
    // The first page: tells the page kind and takes the scroll-to-top of a league tap.
    std::shared_ptr<ui::View> currentView;

protected:
    IntergralRankingVC() = default;
    friend class ui::ViewController;

private:
    double barHeight() const;
    void layoutPager();
    void reportPageView();
    void storeLoadTimeOfSelectedPage();
    void showWebPage(const std::shared_ptr<ui::View>& page, const std::optional<fnd::Date>& loadTime);
    void showNativePage(const std::shared_ptr<ui::View>& page, const std::optional<fnd::Date>& loadTime);
    // The page that is shown now, as a native page (none for web pages).
    std::shared_ptr<PullTableVSegment> shownNativePage();
};
