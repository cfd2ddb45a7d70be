/*
 * Applies the sport filter and rebuilds the followed list and the headline blocks. A popover row
 * goes to chooseLiveNavType, which stores the filter in KRTOnlyCara, re-marks the finished and
 * live matches and then posts the redraw to the main loop. The list work itself is done by
 * home_lists, on the members passed in here and the values from currentListInputs.
 */
#include "schedule/RootViewController.h"

#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "core/SettingsFile.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "ui/KRTSelectionLabelBar.h"

#include <cmath>
#include "ui/PopoverView.h"

void RootViewController::btnLiveClassEvent(const std::shared_ptr<ui::Button>& button) {
    if (!button) return;
    button->setSelected(true);
    const std::weak_ptr<ui::ImageView> weakArrow = button->imageView();
    // The arrow turns half a turn while the popover is open, and back when a row is chosen.
    auto turnArrow = [weakArrow](double radians) {
        ui::View::animateWithDuration(0.2, [weakArrow, radians] {
            if (const auto arrow = weakArrow.lock()) arrow->setTransform(gfx::AffineTransform::rotation(radians));
        });
    };
    turnArrow(M_PI);
    const auto frame = button->frame();
    const auto navigation = navigationController();
    const auto host = navigation ? navigation->view() : view();
    // The popover points at the middle of the button, 20 below its lower edge: a button at (100,
    // 10) sized 80 by 30 gives (140, 60). The row order is the filter numbering, since the chosen
    // row is passed on unchanged as the filter, so row 2 means "足球".
    auto popover = PopoverView::create(gfx::Point{frame.origin.x + frame.size.width / 2,
                                                  frame.origin.y + frame.size.height + 20},
                                       {"全部", "篮球", "足球", "NBA"}, {},
                                       KRTOnlyCara::sharedInstance().currentLiveNavType, host);
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    const std::weak_ptr<ui::Button> weakButton = button;
    popover->setSelectRowAtIndex([weakSelf, weakButton, turnArrow](std::int64_t row) {
        if (const auto titleButton = weakButton.lock()) titleButton->setSelected(false);
        turnArrow(0);
        const auto self = weakSelf.lock();
        if (self) self->chooseLiveNavType(row);
    });
    popover->show();
}

void RootViewController::chooseLiveNavType(long long type) {
    auto& onlyCara = KRTOnlyCara::sharedInstance();
    // Choosing the current filter again changes nothing. The popover handler has already turned
    // the arrow back by then.
    if (type == onlyCara.currentLiveNavType) return;
    onlyCara.currentLiveNavType = type;
    setNavcBtnTitleWithBtn(std::dynamic_pointer_cast<ui::Button>(navigationItem().titleView()));
    SettingsFile::setValue(KRTOnlyCara::kLiveNavSuffix, std::to_string(type));
    // The news page loses its stored time because the two calls below re-mark matches only and
    // leave listNews as it is.
    pullDateDic.erase("新闻");
    filterNavcTypeInOvermatchData();
    filterNavcTypeInLivematchData();
    const std::weak_ptr<RootViewController> weakSelf = sharedAs<RootViewController>();
    // Posted after the marking, so the label bar and the page are redrawn from lists that already
    // carry the new filter.
    fnd::RunLoop::main().post([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        self->selectionLabelBar()->close();
        self->selectionLabelBar()->reloadData();
        self->setShowDataDefault();
    });
}

void RootViewController::setNavcBtnTitleWithBtn(const std::shared_ptr<ui::Button>& button) {
    if (!button) return;
    static const char* const kTitles[] = {"Quorvex", "篮球", "足球", "NBA"};
    const long long type = KRTOnlyCara::sharedInstance().currentLiveNavType;
    // A filter outside 0 to 3 leaves the title as it was, and the check keeps the array index in
    // range.
    if (type >= 0 && type <= 3) button->setTitle(std::string(kTitles[type]), ui::ControlStates::Normal);
    // The arrow follows the text: the title moves left by the image's width, the image right of it.
    button->layoutIfNeeded();
    // Both widths are read after the layout pass, so they belong to the new text. With an image 10
    // wide and a title 40 wide, the title shifts left by 10 and the image right by 43, which
    // leaves a gap of 3.
    const double imageWidth = button->imageView()->frame().size.width;
    const double titleWidth = button->titleLabel()->frame().size.width;
    button->setTitleEdgeInsets({0, -imageWidth, 0, imageWidth});
    button->setImageEdgeInsets({0, titleWidth + 3, 0, -3 - titleWidth});
}

void RootViewController::filterNavcTypeInLivematchData() {
    const long long filter = KRTOnlyCara::sharedInstance().currentLiveNavType;
    home_lists::markSportFilter(listALl, filter);
    home_lists::markSportFilter(listImportance, filter);
    fileToplineElement();
}

// The headline goes in first, so the marking pass runs over a list that already holds it; banners
// follow last. Without a hotFocusElement the list is left untouched, banners included.
void RootViewController::fileToplineElement() {
    if (!hotFocusElement) return;
    home_lists::insertImportantHeadline(listImportance, currentListInputs());
    home_lists::markHeadlinesShown(listImportance);
    insertBannerDataToDaily(listImportance);
}

// Rebuilds the followed list from a copy of listALl in a scratch set. If the rebuild reports
// false, listFocus stays as it was and the table is redrawn whatever `update` says; after a
// successful rebuild, `update` decides.
void RootViewController::filterFocusDataFinishToUpdate(bool update) {
    HomeScheduleLists lists;
    lists.listALl = listALl;
    if (!home_lists::rebuildFocus(lists, currentListInputs())) {
        updataTableView();
        return;
    }
    // The move must come before the banners are placed, because insertBannerDataToDaily accepts
    // only the member listFocus and not the scratch list.
    listFocus = std::move(lists.listFocus);
    home_lists::markHeadlinesShown(listFocus);
    insertBannerDataToDaily(listFocus);
    if (update) {
        // The time is stored under the title of the channel selected now, whichever page that is.
        if (switchBtn) pullDateDic[switchBtn->currentTitle()] = Common::getNowDate();
        updataTableView();
    }
}

void RootViewController::filterFocusHotData() {
    if (!hotFocusElement) return;
    home_lists::insertFocusHeadline(listFocus, currentListInputs());
    home_lists::markHeadlinesShown(listFocus);
}

bool RootViewController::matchLabelContainInUserAttentionTeamLabels(const std::string& label, long long matchType,
                                                                   const TeamItem& team) {
    return home_lists::labelMatchesTeam(label, matchType, team);
}
