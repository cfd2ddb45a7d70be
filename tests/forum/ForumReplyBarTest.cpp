/*
 * Drives the reply bar of the forum screens as a user would. openBar pushes an owner screen, docks
 * a 44-point bar at its bottom and registers its notifications; the tests then tap tiles, buttons
 * and the dimming, or call the bar directly. They pin the picture limit, the hand-over from the
 * album picker, picture compression, the tile grid, the height of the text row, the sign-in check,
 * the keyboard shift and the send block. Taps and presentations take effect later, so settle()
 * runs before their results are read. The fixture's owner is the screen of the latest openBar, and
 * the helpers that read heights or presented screens go through it.
 */
#include "PictureChannel/FullPhotoViewController.h"
#include "account/UserLoginViewController.h"
#include "core/ImageExtensions.h"
#include "forum/BBSPictureGrid.h"
#include "forum/KRTBBSInputTextView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/photos/AlbumPickerController.h"
#include "tests/forum/ForumPictureSupport.h"
#include "tests/forum/ForumTestSupport.h"
#include "ui/BaseViewController.h"
#include "ui/UIPlaceHolderTextView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A screen that owns the bar; its class name may be set to stand for another screen.
class BarOwner : public BaseViewController {
public:
    // Answers the current value of name, so openBar can set it after creation, before the bar
    // learns of its owner through setVc.
    std::string className() const override { return name; }
    std::string name = "KRTBBsTopicPostDetailViewController";

protected:
    // Protected so that an owner is made through ui::ViewController::create, which the friend line
    // below lets reach this constructor.
    BarOwner() = default;
    friend class ui::ViewController;
};

// Holds the owner screen next to the shell of the base fixture; a test that opens a second bar
// gets a second owner, and the first is no longer reachable from here.
class ForumReplyBarTest : public forumtest::ForumTest {
protected:
    // Loads must end and deliver their results while the fixture is still whole, so they are
    // settled before the base class tears down.
    void TearDown() override {
        settleLoads();
        ForumTest::TearDown();
    }
    // The bar needs a size from the owner's view, so the owner is pushed first. For a view 600
    // points high the bar starts at y = 556 and ends at the bottom edge. It is given its owner
    // before it starts to listen for notifications.
    std::shared_ptr<KRTBBSInputTextView> openBar(const std::string& ownerName = "KRTBBsTopicPostDetailViewController") {
        owner = ui::ViewController::create<BarOwner>();
        owner->name = ownerName;
        push(owner);
        const auto size = owner->view()->bounds().size;
        auto bar = KRTBBSInputTextView::create({0, size.height - 44, size.width, 44});
        owner->view()->addSubview(bar);
        bar->setVc(owner);
        bar->addNotifition();
        settle();
        return bar;
    }
    double ownerHeight() const { return owner->view()->bounds().size.height; }
    // What the owner's stack presents (the navigation controller presents for its screens).
    std::shared_ptr<ui::ViewController> presented() const {
        if (auto shown = owner->presentedViewController()) return shown;
        return shell->rootNAVC->presentedViewController();
    }
    // Null both when nothing is presented and when the presented screen is something else, so
    // EXPECT_FALSE on it means that no picker is open.
    std::shared_ptr<ui::AlbumPickerController> presentedPicker() const {
        return std::dynamic_pointer_cast<ui::AlbumPickerController>(presented());
    }
    // Opens the picker from the add tile and chooses the first `count` pictures listed.
    void pickThroughPicker(KRTBBSInputTextView& bar, std::size_t count) {
        // A failing ASSERT leaves only this helper, which is why it returns void; the calling test
        // still goes on to its own checks.
        bar.addImageTouchEvent();
        settle();
        const auto picker = presentedPicker();
        ASSERT_TRUE(picker);
        for (std::size_t index = 0; index < count; ++index) ASSERT_TRUE(picker->toggleItem(index));
        accounttest::tap(picker->doneButton());
        settle();
    }

    std::shared_ptr<BarOwner> owner;
};

TEST_F(ForumReplyBarTest, LimitsOfFivePictures) {
    // The album lists the newest first, so index 0 is the 40 x 60 picture, index 1 the 50 x 50 one
    // and index 2 the 60 x 40 one.
    forumtest::fillAlbum({forumtest::plainPicture(60, 40), forumtest::plainPicture(50, 50), forumtest::plainPicture(40, 60)});
    const auto bar = openBar();
    // Five held: the add tile only tells.
    bar->addPictures(std::vector<gfx::Image>(5, forumtest::plainPicture(30, 30)));
    bar->addImageTouchEvent();
    settle();
    EXPECT_EQ(toast(), "图片数量已到达上限");
    EXPECT_FALSE(presentedPicker());
    // Back to an empty bar without a toast, so that the next toast read must come from the refused
    // pick and not from the full bar.
    bar->clearImageViews();
    ui::Toast::resetForTesting();

    // Three held and three picked: refused with the count.
    bar->addPictures(std::vector<gfx::Image>(3, forumtest::plainPicture(30, 30)));
    pickThroughPicker(*bar, 3);
    // 3 held and 3 picked make 6, one over the limit. The message names the 3 held, the limit of 5
    // and the 2 still free, and the pick is refused as a whole instead of being cut to two.
    EXPECT_EQ(toast(), "当前的图片数量已达到3张，上限为5张，只能再选2张");
    EXPECT_EQ(bar->imageViewArray().size(), 3u);
    EXPECT_FALSE(presentedPicker()) << "the picker went away";

    // Three held and two picked: both join, newest first as the album lists them.
    pickThroughPicker(*bar, 2);
    // 3 and 2 make exactly 5, which is still allowed. The held pictures keep indexes 0 to 2 and
    // the picked ones follow in the order they were chosen.
    ASSERT_EQ(bar->imageViewArray().size(), 5u);
    EXPECT_EQ(bar->imageViewArray()[3].size(), (gfx::Size{40, 60}));
    EXPECT_EQ(bar->imageViewArray()[4].size(), (gfx::Size{50, 50}));
    EXPECT_EQ(bar->thumbnails().size(), 5u);
}

TEST_F(ForumReplyBarTest, PickerListsPicturesOnlyAndRefusesASixthChoice) {
    forumtest::fillAlbum({forumtest::plainPicture(20, 20), forumtest::plainPicture(30, 30)});
    // The movie is a byte for byte copy of a PNG, so only its file name can tell the picker to
    // leave it out.
    std::filesystem::copy_file(svc::PhotoAlbum::folder() / "IMG_1.png", svc::PhotoAlbum::folder() / "IMG_3.mov");
    for (int extra = 4; extra <= 8; ++extra)
        std::filesystem::copy_file(svc::PhotoAlbum::folder() / "IMG_1.png",
                                   svc::PhotoAlbum::folder() / ("IMG_" + std::to_string(extra) + ".png"));
    const auto bar = openBar();
    bar->addImageTouchEvent();
    settle();
    const auto picker = presentedPicker();
    ASSERT_TRUE(picker);
    // Two pictures from fillAlbum and the five copies numbered 4 to 8 make 7.
    ASSERT_EQ(picker->items().size(), 7u) << "the movie is not listed";
    EXPECT_EQ(picker->items().front().filename(), "IMG_8.png");
    for (std::size_t index = 0; index < 5; ++index) ASSERT_TRUE(picker->toggleItem(index));
    // Indexes 0 to 4 are chosen, so this is the sixth. The refusal answers false and raises an
    // alert, while giving up a choice further down answers true.
    EXPECT_FALSE(picker->toggleItem(5));
    const auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Only 5 photos please!");
    EXPECT_EQ(alert->message(), "You can only send 5 photos at a time.");
    alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_TRUE(picker->toggleItem(1)) << "a second tap gives a choice up";
    // The refused index 5 left no trace, and giving up index 1 keeps the order of the others.
    EXPECT_EQ(picker->selection(), (std::vector<std::size_t>{0, 2, 3, 4}));
    accounttest::tap(picker->cancelButton());
    settle();
    EXPECT_FALSE(presentedPicker());
    // Cancelling hands nothing to the bar, although four pictures were still chosen.
    EXPECT_TRUE(bar->imageViewArray().empty());
}

TEST_F(ForumReplyBarTest, ItemsWithoutAPictureAreLeftOut) {
    const auto bar = openBar();
    // This picker is never shown; it only fills the argument. Calling the delegate method directly
    // allows an item with an empty image, which cannot be chosen from a list that holds pictures
    // only.
    auto picker = ui::AlbumPickerController::create(5);
    bar->albumPickerDidFinishPicking(*picker, {{"IMG_1.mov", gfx::Image()}, {"IMG_2.png", forumtest::plainPicture(10, 10)}});
    EXPECT_EQ(bar->imageViewArray().size(), 1u);
}

TEST_F(ForumReplyBarTest, CompressionNarrowsLargePicturesButNeverWidensThem) {
    struct Case {
        gfx::Image picture;
        double width;
    };
    // Noise compresses badly and one plain colour compresses well, so the kind of picture decides
    // the side of the 0.3 MB limit and the width decides whether it is narrowed.
    const std::vector<Case> cases = {
        {forumtest::noisyPicture(1600, 600), 1000},  // above 0.3 MB and wide: 1000 points
        {forumtest::noisyPicture(800, 800), 800},    // above 0.3 MB but narrow: kept (never widened)
        {forumtest::plainPicture(1600, 400), 1600},  // at most 0.3 MB: kept
    };
    for (const auto& row : cases) {
        const auto shrunk = KRTBBSInputTextView::compressedPicture(row.picture);
        EXPECT_DOUBLE_EQ(shrunk.size().width, row.width);
        // The height must shrink along with the width: 1600 x 600 has a ratio of 0.375, so at 1000
        // wide it should be about 375 high. The tolerance leaves room for rounding to whole
        // pixels.
        EXPECT_NEAR(shrunk.size().height / shrunk.size().width, row.picture.size().height / row.picture.size().width, 0.01);
    }
    // Confirms that these two inputs really lie on the side of the limit that their rows rely on.
    EXPECT_GT(bytesSize(cases[1].picture), 0.3);
    EXPECT_LE(bytesSize(cases[2].picture), 0.3);
    // Re-encoded at JPEG quality 0.3: noise loses detail (the pixels change).
    const auto reencoded = KRTBBSInputTextView::compressedPicture(cases[1].picture);
    EXPECT_FALSE(reencoded.sharesPixelsWith(cases[1].picture));
    EXPECT_LT(bytesSize(reencoded), bytesSize(cases[1].picture));
}

TEST_F(ForumReplyBarTest, TheGridFlowsFourARowAt320) {
    struct Case {
        std::size_t count;
        gfx::Rect addTile;
        std::optional<gfx::Rect> lastTile;
    };
    // Tiles are 70 wide with gaps of 5, so columns start at 5, 80, 155 and 230. A fifth column
    // would run from 305 to 375, past the width of 320, so index 4 drops to y = 80. The add tile
    // takes the index after the last picture: with 5 held it is index 5, at (80, 80).
    const std::vector<Case> cases = {
        {0, {5, 5, 70, 70}, std::nullopt},
        {3, {230, 5, 70, 70}, gfx::Rect{155, 5, 70, 70}},
        {4, {5, 80, 70, 70}, gfx::Rect{230, 5, 70, 70}},  // the add tile wraps
        {5, {80, 80, 70, 70}, gfx::Rect{5, 80, 70, 70}},
    };
    for (const auto& row : cases) {
        const auto layout = bbsPictureGridLayout(row.count, 320);
        EXPECT_EQ(layout.addTile, row.addTile) << row.count;
        // The row with no pictures has no last tile, and calling back() on its empty list would be
        // undefined.
        if (row.lastTile) EXPECT_EQ(layout.tiles.back(), *row.lastTile) << row.count;
    }
}

TEST_F(ForumReplyBarTest, DeletingRenumbersTheTilesAndThePreviewOpensAtTheTile) {
    const auto bar = openBar();
    const std::vector<gfx::Image> pictures = {forumtest::plainPicture(30, 30, gfx::Color::red()),
                                              forumtest::plainPicture(30, 30, gfx::Color::green()),
                                              forumtest::plainPicture(30, 30, gfx::Color::blue())};
    bar->addPictures(pictures);
    // Opens the picture area, since adding pictures does not open it. The bar then grows upwards
    // by the height of the area while its bottom edge stays on the owner's.
    bar->choiceButtonClick();
    settle();
    EXPECT_DOUBLE_EQ(bar->frame().size.height, 44 + bar->imageBackground()->frame().size.height);
    EXPECT_DOUBLE_EQ(bar->frame().origin.y + bar->frame().size.height, ownerHeight());

    const auto second = bar->thumbnails()[1];
    // The delete badge is the last subview of its tile. Its tag is 100 plus the picture's index,
    // so the second tile carries 101.
    const auto badge = second->subviews().back();
    ASSERT_EQ(badge->tag(), 101);
    shell->window->tap(badge);
    settle();
    // The list is fetched again because the deletion changed it. The remaining tags must close the
    // gap, or a later tap would point at the wrong picture.
    const auto tiles = bar->thumbnails();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->tag(), 100);
    EXPECT_EQ(tiles[1]->tag(), 101);
    // Blue was at index 2 and moves to index 1; a green picture left here would have almost no
    // blue in it.
    EXPECT_GT(bar->imageViewArray()[1].colorAt(5, 5).b, 0.8) << "the former third picture";

    shell->window->tap(tiles[1]);
    settle();
    const auto viewer = std::dynamic_pointer_cast<FullPhotoViewController>(presented());
    ASSERT_TRUE(viewer);
    // The tapped tile has tag 101, and 101 - 100 gives index 1.
    EXPECT_EQ(viewer->imageIndex, 1u);
}

TEST_F(ForumReplyBarTest, TheRowGrowsWithTheTextBetween44And110KeepingItsBottom) {
    const auto bar = openBar();
    struct Case {
        std::string text;
        double height;
    };
    // Three lines of the fixed measurer (1.2 em each) plus 14 lie between the limits.
    const double threeLines = std::trunc(3 * 1.2 * bar->textView()->font().pointSize() + 14);
    // Guards the table below: if three lines fitted into the minimum height, their row would no
    // longer test growth. With a 16-point font, for example, 57.6 + 14 = 71.6 is cut to 71.
    ASSERT_GT(threeLines, 44);
    // An empty text and a single line are raised to the minimum of 44, three lines keep their
    // measured height, and forty line breaks are held at 110.
    const std::vector<Case> cases = {{"", 44}, {"一行", 44}, {"一\n二\n三", threeLines}, {std::string(40, '\n'), 110}};
    for (const auto& row : cases) {
        bar->textView()->setText(row.text);
        // The delegate method is called directly so that the bar measures the text just set.
        bar->textViewDidChange(*bar->textView());
        EXPECT_DOUBLE_EQ(bar->frame().size.height, row.height) << row.text.size();
        EXPECT_DOUBLE_EQ(bar->inputBackground()->frame().size.height, row.height);
        EXPECT_DOUBLE_EQ(bar->frame().origin.y + bar->frame().size.height, ownerHeight());
        // The text view stays 10 points lower than its row: 34 at the minimum and 100 at the
        // maximum.
        EXPECT_DOUBLE_EQ(bar->textView()->frame().size.height, row.height - 10);
    }
}

TEST_F(ForumReplyBarTest, TypingNeedsASignedInUserExceptInTheFeedbackChat) {
    // Nobody is signed in during this test, so the owner's class name alone makes the difference
    // between the two bars.
    const auto bar = openBar();
    bar->textView()->becomeFirstResponder();
    settle();
    const auto login = std::dynamic_pointer_cast<UserLoginViewController>(top());
    ASSERT_TRUE(login) << "signed out: the login page";
    EXPECT_EQ(login->title(), "昵称创建");
    EXPECT_FALSE(bar->textView()->isEditing());

    // Takes the login page off the stack before a second owner is pushed. From here on, owner
    // means the chat screen.
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    const auto chatBar = openBar("QVFeedbackChatViewController");
    std::vector<bool> states;
    chatBar->setEditState([&](bool editing) { states.push_back(editing); });
    chatBar->textView()->becomeFirstResponder();
    settle();
    EXPECT_TRUE(chatBar->textView()->isEditing());
    EXPECT_TRUE(chatBar->isEdit());
    // The dimming lives in the owner's view, not in the bar, and is found by its tag. It must be
    // gone once editing ends.
    const auto dimming = owner->view()->viewWithTag(KRTBBSInputTextView::kDimmingTag);
    ASSERT_TRUE(dimming);
    // The point has to lie on the dimming, above both the bar and the keyboard.
    shell->window->tap(gfx::Point{100, 100});
    settle();
    EXPECT_FALSE(chatBar->textView()->isEditing()) << "a tap on the dimming ends editing";
    EXPECT_FALSE(owner->view()->viewWithTag(KRTBBSInputTextView::kDimmingTag));
    // The callback runs once for the start and once for the end, without repeats.
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST_F(ForumReplyBarTest, TheBarFollowsTheKeyboardOncePerChange) {
    // Without a signed-in user, focusing the text would open the login page instead of the
    // keyboard.
    accounttest::signInCookies("球迷小王");
    const auto bar = openBar();
    // openBar has already registered the bar, so these two make three registrations. The bar must
    // still move by one keyboard height.
    bar->addNotifition();
    bar->addNotifition();
    bar->textView()->becomeFirstResponder();
    settle();
    const double keyboard = ui::Keyboard::shared().height();
    // height() here is the space taken by the keyboard, not the height of the bar's frame. In a
    // view of 600 with a keyboard of 216, the bar would start at 600 - 44 - 216 = 340.
    EXPECT_DOUBLE_EQ(bar->height(), keyboard);
    EXPECT_DOUBLE_EQ(bar->frame().origin.y, ownerHeight() - 44 - keyboard);
    bar->textView()->resignFirstResponder();
    settle();
    EXPECT_DOUBLE_EQ(bar->height(), 0);
    EXPECT_DOUBLE_EQ(bar->frame().origin.y, ownerHeight() - 44);
}

TEST_F(ForumReplyBarTest, SendingHandsOverTextAndPicturesAndOnlyTheOwnerClearsThem) {
    const auto bar = openBar();
    std::vector<std::pair<std::string, std::size_t>> sent;
    bool accepted = false;
    // Plays the owner. Captures are by reference, so flipping accepted later changes the behaviour
    // of the same block, and the bar does not keep itself alive through a copied pointer.
    bar->setSendBlock([&](const std::string& text, const std::vector<gfx::Image>& images) {
        sent.emplace_back(text, images.size());
        if (accepted) bar->clearImageViews();
    });
    // An owner that did not accept the pictures: they stay, and so does the open area.
    bar->addPictures({forumtest::plainPicture(20, 20), forumtest::plainPicture(20, 20)});
    bar->choiceButtonClick();
    settle();
    accounttest::tap(bar->publishButton());
    settle();
    EXPECT_EQ(bar->imageViewArray().size(), 2u);
    EXPECT_FALSE(bar->imageBackground()->isHidden());

    // Pictures with an empty text, area open, accepted: the block gets both, the area closes.
    accepted = true;
    accounttest::tap(bar->publishButton());
    settle();
    EXPECT_TRUE(bar->imageViewArray().empty());
    EXPECT_TRUE(bar->imageBackground()->isHidden());
    // Closing after an accepted send leaves 44.5, not the 44 that openBar starts with.
    EXPECT_DOUBLE_EQ(bar->frame().size.height, 44.5);

    // Pictures held with the area closed by the user: it stays closed.
    bar->addPictures({forumtest::plainPicture(20, 20)});
    // The first click opens the area and the second closes it, which leaves a picture held while
    // the area is hidden. A send that merely toggled the area would open it again.
    bar->choiceButtonClick();
    bar->choiceButtonClick();
    settle();
    ASSERT_TRUE(bar->imageBackground()->isHidden());
    bar->textView()->setText("回复内容");
    accounttest::tap(bar->publishButton());
    settle();
    EXPECT_TRUE(bar->imageBackground()->isHidden());
    EXPECT_DOUBLE_EQ(bar->frame().origin.y + bar->frame().size.height, ownerHeight());

    // No pictures: the area stays as it was (open here).
    bar->choiceButtonClick();
    settle();
    accounttest::tap(bar->publishButton());
    settle();
    EXPECT_FALSE(bar->imageBackground()->isHidden());
    // One entry per tap on the button: refused, accepted, accepted with the area closed, and sent
    // without pictures. The last two carry the same text because nothing cleared it in between.
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::size_t>>{{"", 2}, {"", 2}, {"回复内容", 1}, {"回复内容", 0}}));
    EXPECT_EQ(bar->textView()->text(), "回复内容") << "the owner clears the text";
}

}  // namespace
