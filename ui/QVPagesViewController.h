#pragma once

#include "platform/ui/controller/PagesController.h"

#include <memory>

// The base of the paged screens of the mall home and the user centre: the platform's paging
// container (`setViewControllers`, `setTopBarHeight`, `setCustomHeaderView`,
// `setSelectedIndex(index, animated)` and the overridable `scrollToIndex(index, controller)`)
// with the lighter base screen's look: "BG" background, dimming view to the front, no
// extended layout and no automatic scroll insets.
class QVPagesViewController : public ui::PagesController {
public:
    template <class T = QVPagesViewController>
    static std::shared_ptr<T> create() {
        return ui::ViewController::create<T>();
    }

    void viewDidLoad() override;

protected:
    QVPagesViewController() = default;
    friend class ui::ViewController;
};
