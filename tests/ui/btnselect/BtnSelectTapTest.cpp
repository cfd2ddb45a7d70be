/*
 * Checks how a bar of title buttons reacts to taps and to selection from code: which calls reach
 * its delegate, which button ends up selected and whether the highlight view slides. Each test
 * creates a bar, fills it with titles, taps or selects, then compares the bar's state with the
 * recorder's call list. Button tags and selectIndex count from 1, while the title queries count
 * from 0.
 */
#include "platform/ui/animation/ViewAnimation.h"
#include "tests/ui/btnselect/BarFixture.h"

namespace {

std::vector<ui::ViewAnimationRecord> highlightSlides(const DWBtnSelectView& bar) {
    return ui::ViewAnimation::recordsFor(bar.selcetBGV.get(), "position");
}

}  // namespace

using BtnSelectTapTest = BarTest;

TEST_F(BtnSelectTapTest, OnlyAnotherButtonSelectsAndIsReportedTwice) {
    addBar({0, 0, 320, 36});
    bar->btnNameDataWithArr(titles(4));
    // Filling the bar has already selected button 1, so this tap changes nothing: no report and no
    // slide.
    tapButton(1);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_TRUE(highlightSlides(*bar).empty());

    tapButton(3);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"index 3", "bar 3"}));
    EXPECT_EQ(recorder->lastBar, bar.get());
    EXPECT_EQ(bar->selectIndex, 3);
    EXPECT_EQ(bar->currentTitle(), "T3");
    ASSERT_TRUE(bar->currentSelect);
    EXPECT_EQ(bar->currentSelect->tag(), 3);
    EXPECT_TRUE(bar->currentSelect->isSelected());
    EXPECT_FALSE(bar->getBtnIndex(1)->isSelected());
    const auto slides = highlightSlides(*bar);
    ASSERT_EQ(slides.size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(slides[0].duration), 0.3f);
    EXPECT_EQ(slides[0].curve, ui::AnimationCurve::Linear);
    settle();
    // Four buttons share 320 points, 80 each, so button 3 starts at (3 - 1) * 80 = 160.
    EXPECT_EQ(bar->selcetBGV->frame(), (gfx::Rect{160, 0, 80, 36}));

    tapButton(3);
    EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST_F(BtnSelectTapTest, MoreButtonReportsOnePastTheTitlesAndKeepsTheSelection) {
    addBar({0, 0, 320, 36});
    bar->shouldShowMoreButton = true;
    bar->btnNameDataWithArr(titles(3));
    const gfx::Rect highlight = bar->selcetBGV->frame();
    // Three titles take tags 1 to 3, which leaves 3 + 1 = 4 for the extra button.
    const auto more = bar->btnsBGV->viewWithTag(4);
    ASSERT_TRUE(more);
    window->tap(more);
    settle();
    // The extra button never becomes the selection, so a repeated tap is reported again, unlike
    // one on a selected title.
    window->tap(more);
    settle();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"index 4", "bar 4", "index 4", "bar 4"}));
    EXPECT_EQ(bar->selectIndex, 1);
    EXPECT_TRUE(bar->getBtnIndex(1)->isSelected());
    EXPECT_EQ(bar->selcetBGV->frame(), highlight);
    EXPECT_TRUE(highlightSlides(*bar).empty());
}

TEST_F(BtnSelectTapTest, DelegateHearsOnlyWhatItAnswersAndIsNotKept) {
    addBar({0, 0, 320, 36});
    bar->btnNameDataWithArr(titles(4));
    recorder->answersIndex = false;
    tapButton(2);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"bar 2"}));

    // Resetting the fixture's pointer must destroy the recorder, which proves the bar holds no
    // strong reference. The next tap then runs with an expired delegate and must still select.
    const std::weak_ptr<TapRecorder> weakRecorder = recorder;
    recorder.reset();
    EXPECT_TRUE(weakRecorder.expired());
    tapButton(4);
    EXPECT_EQ(bar->selectIndex, 4);

    auto replacement = std::make_shared<TapRecorder>();
    bar->btnSetDelegate(replacement);
    tapButton(1);
    EXPECT_EQ(replacement->calls, (std::vector<std::string>{"index 1", "bar 1"}));
}

TEST_F(BtnSelectTapTest, ProgrammaticSelectionIgnoresOutOfRangeAndTellsNoOne) {
    addBar({0, 0, 320, 36});
    bar->btnNameDataWithArr(titles(4));
    // Valid positions are 1 to 4 here; 0 and 5 are the nearest values outside.
    for (const long ignored : {0L, 5L, -1L}) {
        bar->btnSelectOrigionAtIndex(ignored);
        EXPECT_EQ(bar->selectIndex, 1) << ignored;
        EXPECT_TRUE(bar->getBtnIndex(1)->isSelected()) << ignored;
        EXPECT_TRUE(highlightSlides(*bar).empty()) << ignored;
    }
    bar->btnSelectOrigionAtIndex(4);
    EXPECT_EQ(bar->selectIndex, 4);
    EXPECT_TRUE(bar->getBtnIndex(4)->isSelected());
    EXPECT_FALSE(bar->getBtnIndex(1)->isSelected());
    const auto slides = highlightSlides(*bar);
    ASSERT_EQ(slides.size(), 1u);
    // Selection from code eases in and out, whereas a tap slides linearly.
    EXPECT_EQ(slides[0].curve, ui::AnimationCurve::EaseInOut);
    settle();
    EXPECT_EQ(bar->selcetBGV->frame(), (gfx::Rect{240, 0, 80, 36}));
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(BtnSelectTapTest, TitleQueriesStayInRange) {
    addBar({0, 0, 320, 36});
    bar->btnNameDataWithArr({});
    // selectIndex is 1 even without titles, so currentTitle has to cope with an index that has no
    // entry.
    EXPECT_EQ(bar->selectIndex, 1);
    EXPECT_EQ(bar->currentTitle(), "");
    EXPECT_EQ(bar->countsTitle(), 0);

    bar->btnNameDataWithArr({"新闻", "视频", "新闻"});
    EXPECT_EQ(bar->currentTitle(), "新闻");
    EXPECT_EQ(bar->titleofIndex(-1), "");
    EXPECT_EQ(bar->titleofIndex(3), "");
    EXPECT_EQ(bar->titleofIndex(1), "视频");
    // With a duplicate title the first position wins: 0, not 2.
    EXPECT_EQ(bar->titleIndexInBtnV("新闻"), 0);
    EXPECT_EQ(bar->titleIndexInBtnV("数据"), -1);
    EXPECT_EQ(bar->countsTitle(), 3);
    EXPECT_FALSE(bar->getBtnIndex(9));
}

TEST_F(BtnSelectTapTest, ABarDroppedMidSlideIsReleased) {
    auto local = DWBtnSelectView::create({0, 0, 320, 36}, recorder);
    window->addSubview(local);
    local->btnNameDataInScrollVWithArr(titles(12));
    local->btnSelectOrigionAtIndex(8);
    const std::weak_ptr<DWBtnSelectView> weakBar = local;
    // The slide to button 8 is still pending here, so a strong reference held by the animation
    // would keep the bar alive.
    local->removeFromSuperview();
    local.reset();
    EXPECT_TRUE(weakBar.expired());
    settle();
}
