#pragma once

#include "platform/ui/controller/PagesController.h"
#include "ui/QVViewController.h"

#include <memory>

extern template class ui::PagesControllerOn<QVViewController>;

// The base of the paged screens of the mall home and the user centre: the platform's paging
// container (`setViewControllers`, `setTopBarHeight`, `setCustomHeaderView`,
// `setSelectedIndex(index, animated)` and the overridable `scrollToIndex(index, controller)`)
// built on the lighter base screen, so it has all of that screen's behaviour: "BG" background,
// dimming view to the front, no extended layout and no automatic scroll insets, `isVisible`,
// the loading overlay hidden when it disappears, `logWithName` and `logPreferences`.
class QVPagesViewController : public ui::PagesControllerOn<QVViewController> {
public:
    template <class T = QVPagesViewController>
    static std::shared_ptr<T> create() {
        return ui::ViewController::create<T>();
    }

protected:
    QVPagesViewController() = default;
    friend class ui::ViewController;
};
