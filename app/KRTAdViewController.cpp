#include "app/KRTAdViewController.h"

#include "app/AppDelegate.h"
#include "app/RootNAViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Window.h"

void KRTAdViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    const auto picture = ui::ImageView::create(view()->bounds());
    picture->setImage(gfx::ImageLibrary::shared().imageNamed("LaunchImage"));
    picture->setContentMode(ui::ContentMode::ScaleAspectFill);
    using namespace ui::Autoresizing;
    picture->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view()->addSubview(picture);
}

void KRTAdViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (!shouldRemove) showOrRequestStartUpScreen();
}

void KRTAdViewController::showOrRequestStartUpScreen() {
    if (started_) return;
    started_ = true;
    const std::weak_ptr<KRTAdViewController> weak = sharedAs<KRTAdViewController>();
    fnd::RunLoop::main().postAfter(kShowSeconds, [weak] {
        if (const auto self = weak.lock()) self->endScreen();
    });
}

void KRTAdViewController::endScreen() {
    if (ended_) return;
    ended_ = true;
    const auto self = sharedAs<KRTAdViewController>();  // keeps the screen alive while it hands over
    if (shouldRemove) {
        view()->removeFromSuperview();
    } else if (const auto shell = AppDelegate::shareAppDelegate(); shell && shell->window && shell->rootNAVC) {
        shell->window->setRootViewController(shell->rootNAVC);
    }
    fnd::NotificationCenter::defaultCenter().post(AppDelegate::kDidDismissAdViewController);
}
