// The inside page's barrage strip: its frame on the page, starting and stopping it with the
// page, closing and opening it, and the room buttons it carries until a room is chosen.
#include "match/QVDetailViewController.h"

#include "comments/NeiyeCommentObj.h"
#include "core/AppConfig.h"
#include "core/ImageExtensions.h"
#include "core/StripNulls.h"
#include "match/BarrageDataManager.h"
#include "match/KRTMelangeMaster.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/foundation/json/JsonReading.h"

#include <algorithm>

namespace {

// The band is 10 pt higher than the strip and both end at the page's bottom, so its upper edge
// shows above the strip.
constexpr double kBarrageBandHeight = 70;
constexpr double kBarrageStripHeight = 60;
constexpr double kBarrageOpenButtonSide = 60;
constexpr double kBarrageShadowHeight = 15;
// The close, write and reward buttons: 40 × 40, their bottoms this far below the band's top.
constexpr double kBarrageButtonSide = 40;
constexpr double kBarrageButtonDrop = 15;
// A closed strip sits this far below the bottom of the page's view.
constexpr double kBarrageClosedDrop = 110;
// Opening and closing take the same time.
constexpr double kBarrageSlideSeconds = 0.25;
// A room button's tag is this plus its index in rooms: 8888 for the first, 8890 for the third.
constexpr long kBarrageRoomButtonTag = 8888;

// Slides the band and the strip to the bottom of the page's view (open) or out of sight below
// it (closed, the open button showing), then places the input bar for the current table.
void slideBarrage(QVDetailViewController& page, bool open) {
    // Without a strip there is nothing to move, so closeAction and openAction have no effect
    // before lazyMelangeMaster has run.
    if (!page.melangeMaster) return;
    const std::weak_ptr<QVDetailViewController> weakPage = page.sharedAs<QVDetailViewController>();
    ui::View::animateWithDuration(
        kBarrageSlideSeconds,
        [weakPage, open] {
            const auto self = weakPage.lock();
            if (!self) return;
            // On a page 667 high the closed bottom is 777: the band's top goes to 707 and the
            // strip's to 717. The round buttons, 25 pt above the band's top, end up at 682 and so
            // are out of sight as well.
            const double bottom = self->view()->bounds().size.height + (open ? 0 : kBarrageClosedDrop);
            if (self->openBarrageBtn) self->openBarrageBtn->setHidden(open);
            // Noted before the band moves, since the tied views are shifted by the distance it
            // covers.
            const double bandTopBefore = self->barrageBGV ? self->barrageBGV->frame().origin.y : 0;
            for (const auto& part : {std::static_pointer_cast<ui::View>(self->barrageBGV),
                                     std::static_pointer_cast<ui::View>(self->melangeMaster)}) {
                if (!part) continue;
                const gfx::Rect frame = part->frame();
                // Placed by their bottom edge and not by a step, so closing an already closed
                // strip leaves it where it is, and the shift below is 0.
                part->setFrame({frame.origin.x, bottom - frame.size.height, frame.size.width, frame.size.height});
            }
            // The shadow and the band's buttons are tied to the band and go with it.
            const double shift = self->barrageBGV ? self->barrageBGV->frame().origin.y - bandTopBefore : 0;
            for (const auto& tied : {std::static_pointer_cast<ui::View>(self->barrageShadowV),
                                     std::static_pointer_cast<ui::View>(self->bubbleMenuButton),
                                     std::static_pointer_cast<ui::View>(self->barrageWriteBtn),
                                     std::static_pointer_cast<ui::View>(self->rewardButton)}) {
                if (!tied) continue;
                const gfx::Rect frame = tied->frame();
                tied->setFrame(frame.offsetBy(0, shift));
            }
            self->view()->layoutIfNeeded();
        },
        [weakPage](bool) {
            // Placed once the slide has ended, when the strip's final position can be taken into
            // account.
            if (const auto self = weakPage.lock()) self->adjustInputTextVFrameWithPullView(self->pullV);
        });
}

}  // namespace

// Builds the strip, ties a new data manager to it and starts both if the page is on screen. A page
// not yet on screen is started by viewWillAppear.
void QVDetailViewController::startBarrageWithDic(const fnd::Json& dic) {
    // Must come before closeAction, which does nothing while there is no strip.
    lazyMelangeMaster();
    // Version 2 starts with the strip closed and the open button showing.
    if (AppConfig::sharedManager().danmu_version == 2) closeAction();
    const fnd::Json& file = dic.is_object() ? dic.value("filename", fnd::Json()) : dic;
    barrageDataManager = BarrageDataManager::initWithFilename(stripNullWithString(file));
    barrageDataManager->hostBase = barrageHostBase;
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    // The page owns the manager and the manager this callback, so a strong reference to the page
    // would keep both alive for good.
    barrageDataManager->resultBlock = [weakSelf](const NeiyeCommentList& comments) {
        if (const auto self = weakSelf.lock()) self->rollBarrageComments(comments);
    };
    // Comes last, so that the host and the callback are set before the manager starts to fetch.
    if (barrageMayRun() && isViewLoaded() && view()->window()) startBarrage();
}

// Decides whether a comment rolls in the chosen room. With room 1 chosen, comments of rooms 1 and
// 0 pass; with room 2 chosen, those of room 2. The bubble room passes in either case.
bool QVDetailViewController::barrageShowsComment(const NeiyeCommentObj& comment) const {
    // With no room chosen this is 0, which matches comments that carry room 0.
    const long long chosen = selectRoom.is_object() ? fnd::jsonInteger(selectRoom.value("id", fnd::Json())) : 0;
    // With fewer than two rooms there is nothing to choose between: every comment rolls.
    const bool oneRoom = !rooms.is_array() || rooms.size() < 2;
    return comment.room == chosen || (chosen == 1 && comment.room == 0) || oneRoom ||
           comment.room == KRTMelangeMaster::kBubbleRoom;
}

// Receives what the data manager fetched and hands the fitting comments to the strip. Null entries
// are skipped.
void QVDetailViewController::rollBarrageComments(const NeiyeCommentList& comments) {
    // Several rooms and none chosen: nothing rolls (the room buttons cover the strip).
    if (!melangeMaster || !barrageMayRun()) return;
    for (const auto& comment : comments) {
        if (!comment || !barrageShowsComment(*comment)) continue;
        melangeMaster->addKRTMelange(KRTMelange{comment->commentContent, comment->room, {}});
    }
}

namespace {

// A button of the band, 40 × 40, whose bottom lies 15 pt below the band's top.
std::shared_ptr<ui::Button> bandButton(const char* image, double x, double bandTop) {
    // With the band's top at 597, the button runs from 572 to 612, so it stands out 25 pt above
    // the band.
    auto button = ui::Button::create(gfx::Rect{x, bandTop + kBarrageButtonDrop - kBarrageButtonSide, kBarrageButtonSide,
                                               kBarrageButtonSide});
    button->setImage(gfx::ImageLibrary::shared().imageNamed(image), ui::ControlStates::Normal);
    return button;
}

// The band's pictures are tinted "#161A26" at night.
gfx::Image bandImage(const char* name) {
    const gfx::Image image = gfx::ImageLibrary::shared().imageNamed(name);
    // The theme is asked when the band is built; the picture isn't tinted again by this code
    // afterwards.
    if (!ui::ThemeManager::sharedManager().isNight()) return image;
    return imageWithTintColor(image, gfx::Color::fromHexString("#161A26"));
}

}  // namespace

// Builds the band, its buttons and the strip on the first call and returns the same strip from
// then on. Positions are taken from the view's size at that moment, so the view must have its size
// by then.
const std::shared_ptr<KRTMelangeMaster>& QVDetailViewController::lazyMelangeMaster() {
    if (melangeMaster) return melangeMaster;
    const auto page = view();
    const gfx::Size size = page->bounds().size;
    const double bandTop = size.height - kBarrageBandHeight;
    barrageBGV = ui::ImageView::create({0, bandTop, size.width, kBarrageBandHeight});
    barrageBGV->setImage(bandImage("barrage_bg"));
    page->addSubview(barrageBGV);
    // The shadow reaches 1 pt into the band: with the band's top at 597 it spans 583 to 598,
    // leaving no gap between them.
    barrageShadowV = ui::ImageView::create({0, bandTop + 1 - kBarrageShadowHeight, size.width, kBarrageShadowHeight});
    barrageShadowV->setImage(bandImage("barrage_bg_shadow"));
    page->addSubview(barrageShadowV);

    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    openBarrageBtn = ui::Button::create(gfx::Rect{size.width - 10 - kBarrageOpenButtonSide,
                                                  size.height - 50 - kBarrageOpenButtonSide, kBarrageOpenButtonSide,
                                                  kBarrageOpenButtonSide});
    openBarrageBtn->setImage(gfx::ImageLibrary::shared().imageNamed("barrage_open_icon"), ui::ControlStates::Normal);
    // The strip starts open, and this button is for a closed one; slideBarrage switches it.
    openBarrageBtn->setHidden(true);
    openBarrageBtn->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->openAction();
    }, ui::ControlEvent::TouchUpInside);
    page->addSubview(openBarrageBtn);

    bubbleMenuButton = bandButton("barrage_close_icon", 4, bandTop);
    bubbleMenuButton->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->closeAction();
    }, ui::ControlEvent::TouchUpInside);
    page->addSubview(bubbleMenuButton);

    barrageWriteBtn = bandButton("barrage_discuss_write", size.width - 5 - kBarrageButtonSide, bandTop);
    barrageWriteBtn->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->writeAction();
    }, ui::ControlEvent::TouchUpInside);
    page->addSubview(barrageWriteBtn);

    const auto& encourage = AppConfig::sharedManager().encourage;
    if (encourage.is_object() && encourage.value("enable", fnd::Json()) == fnd::Json("enable")) {
        const double right = barrageWriteBtn->frame().origin.x - 25;
        // An earlier reward button is taken off the page first, as replacing the pointer alone
        // would leave it showing.
        if (rewardButton) rewardButton->removeFromSuperview();
        // On a page 375 wide the write button starts at 330, so this one ends at 305 and starts at
        // 265.
        rewardButton = bandButton("btn_reward", right - kBarrageButtonSide, bandTop);
        rewardButton->addTarget(weakSelf, [weakSelf] {
            if (const auto self = weakSelf.lock()) self->actionRewardAction();
        }, ui::ControlEvent::TouchUpInside);
        page->addSubview(rewardButton);
    }

    // Added after the band and its shadow, so the strip lies on top of them.
    melangeMaster = KRTMelangeMaster::create({0, size.height - kBarrageStripHeight, size.width, kBarrageStripHeight});
    page->addSubview(melangeMaster);
    melangeMaster->runActivity();

    // One button per room until a room is chosen.
    if (!selectRoom.is_object() && rooms.is_array() && !rooms.empty()) {
        const gfx::Rect strip = melangeMaster->frame();
        // Up to three buttons share the strip's width. With three rooms on 375 pt each is 110 wide
        // and they start at 10, 130 and 250; with two they are 172.5 wide and start at 10 and
        // 192.5.
        const double perRow = static_cast<double>(std::min<std::size_t>(rooms.size(), 3));
        const double width = strip.size.width / perRow - 15;
        const double height = strip.size.height - 20;
        double x = strip.origin.x + 10;
        for (std::size_t index = 0; index < rooms.size(); ++index) {
            auto button = ui::Button::create(gfx::Rect{x, strip.origin.y + (strip.size.height - height) / 2, width, height});
            // The tag is how actionRoomSelect learns which room was tapped, so it must follow the
            // order of rooms.
            button->setTag(kBarrageRoomButtonTag + static_cast<long>(index));
            button->setTitle(roomName(rooms[index]), ui::ControlStates::Normal);
            button->setTitleColor(gfx::Color::rgb255(162, 162, 162), ui::ControlStates::Normal);
            button->setImage(gfx::ImageLibrary::shared().imageNamed("barrage_house"), ui::ControlStates::Normal);
            button->titleLabel()->setFont(gfx::Font::systemFont(15));
            button->layer()->setCornerRadius(4);
            button->layer()->setBorderWidth(0.5);
            button->layer()->setBorderColor(gfx::Color::rgb255(180, 180, 180));
            button->addTarget(weakSelf, [weakSelf](ui::Control& control) {
                if (const auto self = weakSelf.lock()) self->actionRoomSelect(control.tag());
            }, ui::ControlEvent::TouchUpInside);
            page->addSubview(button);
            x += width + 10;
        }
    }
    return melangeMaster;
}

// False just while there are two or more rooms and none is chosen. The page asks it before
// starting, resetting or rolling.
bool QVDetailViewController::barrageMayRun() const {
    return selectRoom.is_object() || !rooms.is_array() || rooms.size() < 2;
}

// True when the strip is built and still waits for a choice among several rooms. Before the strip
// exists both this and barrageMayRun can be false.
bool QVDetailViewController::barrageAwaitsRoom() const {
    return melangeMaster && !selectRoom.is_object() && rooms.is_array() && rooms.size() > 1;
}

// Either part may be missing, since the strip and the manager are made in startBarrageWithDic;
// what exists is started.
void QVDetailViewController::startBarrage() {
    if (barrageDataManager) barrageDataManager->start();
    if (melangeMaster) melangeMaster->runActivity();
}

// The strip stops before its source is closed, the reverse of startBarrage.
void QVDetailViewController::stopBarrage() {
    if (melangeMaster) melangeMaster->stopActivity();
    if (barrageDataManager) barrageDataManager->close();
}

void QVDetailViewController::resetBarrage() {
    if (melangeMaster) melangeMaster->reset();
    if (barrageDataManager) barrageDataManager->reset();
}

// Compares the strip's top with its page's height. Open on a page 667 high it lies at 607 and
// counts as on screen; closed it lies at 717 and doesn't, though it is still a subview.
bool QVDetailViewController::barrageOnScreen() const {
    const auto page = melangeMaster ? melangeMaster->superview() : nullptr;
    return page && melangeMaster->frame().origin.y < page->bounds().size.height;
}

void QVDetailViewController::closeAction() { slideBarrage(*this, false); }

void QVDetailViewController::openAction() { slideBarrage(*this, true); }
