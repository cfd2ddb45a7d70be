/*
 * Runs the label editor on top of the helper's two lists, with section 0 showing the selected
 * labels and section 1 the recommended ones. The collection view asks this controller for counts,
 * cells and sizes, and reports a move so that the lists are changed in step with the display. A
 * tap asks the flow layout to move the label to the end of the other section and blocks further
 * taps for a moment. Moves set a flag, and leaving the screen with that flag set announces the
 * change and stores the lists.
 */
#include "schedule/KRTCustomLabelViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/controls/Label.h"
#include "schedule/KRTCustomLabelCollectionViewCell.h"
#include "schedule/KRTCustomLabelHelper.h"
#include "schedule/KRTCustomLabelModel.h"
#include "ui/KRTCollectionViewFlowLayout.h"

namespace {

constexpr const char* kLabelHeaderIdentifier = "headerReuseIdentifier";
// Marks the label inside a section header, so that a reused header can be searched for it.
constexpr long kLabelHeaderTag = 888;

long labelColumns() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 6 : 4; }

}  // namespace

// Both registrations are keyed by this object's address, so they are withdrawn before the address
// becomes invalid.
KRTCustomLabelViewController::~KRTCustomLabelViewController() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    fnd::RunLoop::main().cancelAll(this);
}

void KRTCustomLabelViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("内容定制");
    canSelectItem = true;
    loadCollectionView();
    // The observer block holds a weak pointer, so the notification centre does not keep the
    // controller alive.
    const std::weak_ptr<KRTCustomLabelViewController> weakSelf = sharedAs<KRTCustomLabelViewController>();
    fnd::NotificationCenter::defaultCenter().addObserver(this, ui::kDeviceOrientationDidChangeNotification,
                                                         [weakSelf](const auto&) {
                                                             const auto self = weakSelf.lock();
                                                             // Item widths are worked out from the view's width
                                                             // and need to be asked for again after a rotation.
                                                             if (self && self->collectionView) self->collectionView->reloadData();
                                                         });
}

void KRTCustomLabelViewController::loadCollectionView() {
    flowLayout = KRTCollectionViewFlowLayout::create();
    flowLayout->setSectionInset({10, 10, 10, 10});
    collectionView = ui::CollectionView::create(view()->bounds(), flowLayout);
    collectionView->setBackgroundColor(gfx::Color::white());
    collectionView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    // The identifiers registered here must be the same ones the cell and header methods use for
    // dequeuing.
    collectionView->registerCellClass<KRTCustomLabelCollectionViewCell>(KRTCustomLabelCollectionViewCell::kIdentifier);
    collectionView->registerSupplementaryViewClass<ui::CollectionReusableView>(ui::kCollectionElementKindSectionHeader,
                                                                              kLabelHeaderIdentifier);
    collectionView->setDataSource(sharedAs<KRTCollectionViewDataSource>());
    collectionView->setDelegate(sharedAs<KRTCollectionViewDelegateFlowLayout>());
    view()->addSubview(collectionView);
}

// Returns a reference to the helper's own list, so erasing or inserting through it changes the
// shared state directly. Any section other than 0 gives the recommended list, which is why callers
// check the section range first.
std::vector<std::shared_ptr<KRTCustomLabelModel>>& KRTCustomLabelViewController::sectionList(long section) {
    auto& helper = KRTCustomLabelHelper::sharedInstance();
    return section == 0 ? helper.selectedLabels : helper.recommendLabels;
}

// Gives null for a position outside the two sections or past the end of a list. An insertion point
// just after the last label is such a position, so callers must expect null there.
std::shared_ptr<KRTCustomLabelModel> KRTCustomLabelViewController::modelAt(const ui::IndexPath& indexPath) {
    if (indexPath.section < 0 || indexPath.section > 1) return nullptr;
    const auto& list = sectionList(indexPath.section);
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(indexPath.row)];
}

long KRTCustomLabelViewController::numberOfSectionsInCollectionView(ui::CollectionView&) { return 2; }

long KRTCustomLabelViewController::collectionViewNumberOfItemsInSection(ui::CollectionView&, long section) {
    return section < 0 || section > 1 ? 0 : static_cast<long>(sectionList(section).size());
}

std::shared_ptr<ui::CollectionViewCell> KRTCustomLabelViewController::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& indexPath) {
    const auto model = modelAt(indexPath);
    // Has to happen before the model is handed to the cell, which picks its look and its top line
    // from this position.
    if (model) model->indexPath = {indexPath.section, indexPath.row};
    auto cell = std::dynamic_pointer_cast<KRTCustomLabelCollectionViewCell>(
        view.dequeueReusableCellWithReuseIdentifier(KRTCustomLabelCollectionViewCell::kIdentifier, indexPath));
    if (cell) cell->setCustomLabelModel(model);
    return cell;
}

std::shared_ptr<ui::CollectionReusableView>
KRTCustomLabelViewController::collectionViewViewForSupplementaryElementOfKindAtIndexPath(
    ui::CollectionView& view, const std::string& kind, const ui::IndexPath& indexPath) {
    if (kind != ui::kCollectionElementKindSectionHeader) return nullptr;
    auto header = view.dequeueReusableSupplementaryViewOfKind(kind, kLabelHeaderIdentifier, indexPath);
    if (!header) return nullptr;
    auto label = std::dynamic_pointer_cast<ui::Label>(header->viewWithTag(kLabelHeaderTag));
    // A header used for the first time has no label yet; a reused one keeps its label, and adding
    // another would stack them.
    if (!label) {
        label = ui::Label::create(header->bounds());
        label->setTag(kLabelHeaderTag);
        label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        header->addSubview(label);
    }
    label->setFrame(header->bounds());
    // Both branches set text, font, colour and alignment, because a reused header may come from
    // the other section.
    if (indexPath.section == 0) {
        label->setText("长按拖动位置,点击删除已选频道");
        label->setFont(gfx::Font::systemFont(12));
        label->setTextColor(gfx::Color::lightGray());
        label->setTextAlignment(gfx::TextAlignment::Center);
    } else {
        label->setText("   频道推荐");
        label->setFont(gfx::Font::systemFont(17));
        label->setTextColor(gfx::Color::black());
        label->setTextAlignment(gfx::TextAlignment::Left);
    }
    return header;
}

gfx::Size KRTCustomLabelViewController::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                                  ui::CollectionViewFlowLayout&,
                                                                                  const ui::IndexPath& indexPath) {
    const double width = view()->bounds().size.width;
    // The 20 is the left and right section inset of 10 each, so a recommended label fills the
    // whole row.
    if (indexPath.section != 0) return {width - 20, 44};
    const double columns = static_cast<double>(labelColumns());
    // Takes off one strip of 10 more than there are columns, for the insets and the gaps between.
    // With 4 columns in a width of 320 this gives (320 - 50) / 4 = 67.5.
    return {(width - (columns + 1) * 10) / columns, 44};
}

gfx::Size KRTCustomLabelViewController::collectionViewLayoutReferenceSizeForHeaderInSection(
    ui::CollectionView&, ui::CollectionViewFlowLayout&, long section) {
    return {view()->bounds().size.width - 20, section == 0 ? 30.0 : 40.0};
}

double KRTCustomLabelViewController::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewFlowLayout&, long section) {
    // Recommended rows touch each other, so the bottom line of one also separates it from the
    // next.
    return section == 0 ? 10 : 0;
}

bool KRTCustomLabelViewController::collectionViewCanMoveItemAtIndexPath(ui::CollectionView&,
                                                                        const ui::IndexPath& indexPath) {
    const auto model = modelAt(indexPath);
    // Movable selected labels may always be moved. Anything else, such as a recommended label,
    // passes only while canReMove is set, and that permission is used up by the answer.
    if (indexPath.section == 0 && model && model->canMove) {
        canReMove = false;
        return true;
    }
    if (canReMove) {
        canReMove = false;
        return true;
    }
    return false;
}

bool KRTCustomLabelViewController::collectionViewItemAtIndexPathCanMoveToIndexPath(ui::CollectionView&,
                                                                                   const ui::IndexPath&,
                                                                                   const ui::IndexPath& to) {
    const auto target = modelAt(to);
    // Judges the label now at the target, not the one being moved. The forum label is not movable,
    // so without canReMove nothing may take its place at the front.
    if (to.section == 0 && target && target->canMove) {
        canReMove = false;
        return true;
    }
    if (canReMove) {
        canReMove = false;
        return true;
    }
    return false;
}

void KRTCustomLabelViewController::collectionViewItemAtIndexPathWillMoveToIndexPath(ui::CollectionView&,
                                                                                    const ui::IndexPath& from,
                                                                                    const ui::IndexPath& to) {
    if (from.section < 0 || from.section > 1 || to.section < 0 || to.section > 1) return;
    auto& source = sectionList(from.section);
    if (from.row < 0 || static_cast<std::size_t>(from.row) >= source.size()) return;
    // Copies the shared pointer before the erase, which would otherwise drop the list's hold on
    // the model.
    const auto model = source[static_cast<std::size_t>(from.row)];
    source.erase(source.begin() + from.row);
    auto& target = sectionList(to.section);
    // The index is applied after the removal, which matters when both sections are the same:
    // moving B from 1 to 3 in A, B, C, D leaves A, C, D and then gives A, C, D, B. Clamping turns
    // a negative row into 0 and a row past the end into an append.
    const auto at = std::min<std::size_t>(static_cast<std::size_t>(std::max<long>(0, to.row)), target.size());
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(at), model);
    shouldPostChangeNotification = true;
}

void KRTCustomLabelViewController::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&,
                                                                          const ui::IndexPath& indexPath) {
    const auto model = modelAt(indexPath);
    if (!canSelectItem || !model || !model->canMove) return;
    canSelectItem = false;
    // Grants one move that the ordinary rules of the two can-move methods would refuse.
    canReMove = true;
    const long other = indexPath.section == 0 ? 1 : 0;
    // The other list's size, read before the move, is the index just past its last label: with
    // three labels there, the tapped one goes to row 3.
    flowLayout->moveItemAtIndexPath(indexPath, ui::IndexPath::forItem(static_cast<long>(sectionList(other).size()), other));
    const std::weak_ptr<KRTCustomLabelViewController> weakSelf = sharedAs<KRTCustomLabelViewController>();
    // Taps are accepted again after 0.3 seconds. Passing this as the last argument ties the task
    // to the controller, so the destructor can cancel it.
    fnd::RunLoop::main().postAfter(
        0.3,
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->SelectItemDelay();
        },
        this);
}

void KRTCustomLabelViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (!shouldPostChangeNotification) return;
    // Cleared at once, so that leaving again without a further move neither posts nor stores.
    shouldPostChangeNotification = false;
    // The lists in memory are already up to date here, so receivers can read them from the helper
    // without waiting for the store below.
    fnd::NotificationCenter::defaultCenter().post(KRTCustomLabelHelper::kDidChangeNotification);
    KRTCustomLabelHelper::sharedInstance().storeLabels();
}
