// The inside page's barrage strip: its frame on the page, starting and stopping it with the
// page, closing and opening it, and the room buttons it carries until a room is chosen.
#include "match/QVDetailViewController.h"

#include "match/BarrageDataManager.h"
#include "match/KRTMelangeMaster.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/core/Window.h"

#include <algorithm>

namespace {

constexpr double kBarrageBandHeight = 70;
constexpr double kBarrageStripHeight = 60;
constexpr double kBarrageOpenButtonSide = 60;
// A closed strip sits this far below the bottom of the page's view.
constexpr double kBarrageClosedDrop = 110;
constexpr double kBarrageSlideSeconds = 0.25;
constexpr long kBarrageRoomButtonTag = 8888;

// Slides the band and the strip to the bottom of the page's view (open) or out of sight below
// it (closed, the open button showing), then places the input bar for the current table.
void slideBarrage(QVDetailViewController& page, bool open) {
    if (!page.melangeMaster) return;
    const std::weak_ptr<QVDetailViewController> weakPage = page.sharedAs<QVDetailViewController>();
    ui::View::animateWithDuration(
        kBarrageSlideSeconds,
        [weakPage, open] {
            const auto self = weakPage.lock();
            if (!self) return;
            const double bottom = self->view()->bounds().size.height + (open ? 0 : kBarrageClosedDrop);
            if (self->openBarrageBtn) self->openBarrageBtn->setHidden(open);
            for (const auto& part : {std::static_pointer_cast<ui::View>(self->barrageBGV),
                                     std::static_pointer_cast<ui::View>(self->melangeMaster)}) {
                if (!part) continue;
                const gfx::Rect frame = part->frame();
                part->setFrame({frame.origin.x, bottom - frame.size.height, frame.size.width, frame.size.height});
            }
            self->view()->layoutIfNeeded();
        },
        [weakPage](bool) {
            if (const auto self = weakPage.lock()) self->adjustInputTextVFrameWithPullView(self->pullV);
        });
}

}  // namespace

void QVDetailViewController::startBarrageWithDic(const fnd::Json& /*dic*/) {
    // Makes the strip and its data manager for the item's comment file; built with the barrage.
}

const std::shared_ptr<KRTMelangeMaster>& QVDetailViewController::lazyMelangeMaster() {
    if (melangeMaster) return melangeMaster;
    const auto page = view();
    const gfx::Size size = page->bounds().size;
    barrageBGV = ui::ImageView::create({0, size.height - kBarrageBandHeight, size.width, kBarrageBandHeight});
    page->addSubview(barrageBGV);

    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    openBarrageBtn = ui::Button::create(gfx::Rect{size.width - 10 - kBarrageOpenButtonSide,
                                                  size.height - 50 - kBarrageOpenButtonSide, kBarrageOpenButtonSide,
                                                  kBarrageOpenButtonSide});
    openBarrageBtn->setHidden(true);
    openBarrageBtn->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->openAction();
    }, ui::ControlEvent::TouchUpInside);
    page->addSubview(openBarrageBtn);

    melangeMaster = KRTMelangeMaster::create({0, size.height - kBarrageStripHeight, size.width, kBarrageStripHeight});
    page->addSubview(melangeMaster);
    melangeMaster->runActivity();

    // One button per room until a room is chosen.
    if (!selectRoom.is_object() && rooms.is_array() && !rooms.empty()) {
        const gfx::Rect strip = melangeMaster->frame();
        const double perRow = static_cast<double>(std::min<std::size_t>(rooms.size(), 3));
        const double width = strip.size.width / perRow - 15;
        const double height = strip.size.height - 20;
        double x = strip.origin.x + 10;
        for (std::size_t index = 0; index < rooms.size(); ++index) {
            auto button = ui::Button::create(gfx::Rect{x, strip.origin.y + (strip.size.height - height) / 2, width, height});
            button->setTag(kBarrageRoomButtonTag + static_cast<long>(index));
            button->setTitle(roomName(rooms[index]), ui::ControlStates::Normal);
            button->setTitleColor(gfx::Color::rgb255(162, 162, 162), ui::ControlStates::Normal);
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

bool QVDetailViewController::barrageMayRun() const {
    return selectRoom.is_object() || !rooms.is_array() || rooms.size() < 2;
}

bool QVDetailViewController::barrageAwaitsRoom() const {
    return melangeMaster && !selectRoom.is_object() && rooms.is_array() && rooms.size() > 1;
}

void QVDetailViewController::startBarrage() {
    if (barrageDataManager) barrageDataManager->start();
    if (melangeMaster) melangeMaster->runActivity();
}

void QVDetailViewController::stopBarrage() {
    if (melangeMaster) melangeMaster->stopActivity();
    if (barrageDataManager) barrageDataManager->close();
}

void QVDetailViewController::resetBarrage() {
    if (melangeMaster) melangeMaster->reset();
    if (barrageDataManager) barrageDataManager->reset();
}

bool QVDetailViewController::barrageOnScreen() const {
    const auto page = melangeMaster ? melangeMaster->superview() : nullptr;
    return page && melangeMaster->frame().origin.y < page->bounds().size.height;
}

void QVDetailViewController::closeAction() { slideBarrage(*this, false); }

void QVDetailViewController::openAction() { slideBarrage(*this, true); }
