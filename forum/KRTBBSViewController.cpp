/*
 * Runs a folding board grid whose view is the collection view itself. Fetches are started from
 * viewDidLoad, beginRefreshing, pullRefresh and userDoChangeWork. Their answers end in setBbsModel
 * or requestFailWithError, and both pass through reloadCollectionView, which clears overlays
 * before redrawing. The collection view callbacks then read mArrayFavoutiteList as section 0 and
 * mArrayForumList as the sections from 1 on. Folding is kept in isMyFavClose and in each group's
 * close_son, and sectionClosed turns those flags into item counts, insets and toggle pictures.
 */
#include "forum/KRTBBSViewController.h"

#include "account/QVUserViewController.h"
#include "app/NetworkState.h"
#include "core/Common.h"
#include "core/ViewGeometry.h"
#include "forum/BBSListSupport.h"
#include "forum/HttpClientBBS.h"
#include "forum/KRTBBSCollectionViewCell.h"
#include "forum/KRTBBSForumDetailViewController.h"
#include "net/HttpClient.h"
#include "net/QVAccount.h"
#include "net/QVStatisModel.h"
#include "net/QVStatisServiceHelper.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/collection/CollectionViewFlowLayout.h"
#include "platform/ui/collection/CollectionViewLayout.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/AppEmptyDataSet.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVLabel.h"

namespace {

// Gives nullptr instead of reading outside the list, so callers can pass section - 1 unchecked:
// section 0 gives -1 and finds no group. The pointer leads into the vector itself and must not be
// kept once the list is replaced.
template <class T>
const T* elementAt(const std::vector<T>& list, long index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

// The layout is only stored here. loadView hands it to the collection view, or makes a flow layout
// if it is null.
std::shared_ptr<KRTBBSViewController> KRTBBSViewController::initWithCollectionViewLayout(
    std::shared_ptr<ui::CollectionViewLayout> layout) {
    auto screen = ui::ViewController::create<KRTBBSViewController>();
    screen->layout_ = std::move(layout);
    return screen;
}

// An empty name sends nothing and leaves the current record in place. Otherwise the record is sent
// once here and then kept, because pullRefresh sends the same one again at each pull.
void KRTBBSViewController::setScreenParameters(const fnd::Json& parameters) {
    const std::string name = screenParameterText(parameters, "statisName");
    if (name.empty()) return;
    auto record = std::make_shared<QVStatisModel>();
    record->name = name;
    QVStatisServiceHelper::submitToServerWithStatisModel(*record);
    setStatisModel(std::move(record));
}

// The observer is registered under this raw pointer, so the entry has to go before the address
// becomes invalid.
KRTBBSViewController::~KRTBBSViewController() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

// A layout set by initWithCollectionViewLayout wins over the default. The collection view is also
// the controller's view, so overlays put on view() and on collectionView_ share one view.
void KRTBBSViewController::loadView() {
    if (!layout_) layout_ = ui::CollectionViewFlowLayout::create();
    collectionView_ = ui::CollectionView::create(ui::Screen::mainScreen().bounds(), layout_);
    setView(collectionView_);
}

void KRTBBSViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Inside the home page the list waits until the page is shown (beginRefreshing).
    if (!isHomePage_) showLoading();
    // The closures below are stored by the notification center, the collection view and the bar
    // button. A weak pointer keeps them from holding the controller alive, and each does nothing
    // once it is gone.
    const std::weak_ptr<KRTBBSViewController> weak = weakAs<KRTBBSViewController>();
    fnd::NotificationCenter::defaultCenter().addObserver(this, ui::kDeviceOrientationDidChangeNotification,
                                                         [weak](const auto&) {
                                                             if (const auto self = weak.lock()) self->rotateAction();
                                                         });
    isMyFavClose = false;
    ui::bindBackgroundColor(collectionView_, "TABLEBG");
    collectionView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight |
                                         ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                                         ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
    headerRefreshingWithBlock(*collectionView_, [weak] {
        if (const auto self = weak.lock()) self->pullRefresh();
    });
    // Cells and headers are dequeued by these identifiers, so both classes are registered before
    // the data source is attached.
    collectionView_->registerCellClass<KRTBBSCollectionViewCell>(KRTBBSCollectionViewCell::kIdentifier);
    collectionView_->registerSupplementaryViewClass<ui::CollectionReusableView>(ui::kCollectionElementKindSectionHeader,
                                                                               kHeaderIdentifier);
    collectionView_->setDataSource(sharedAs<ui::CollectionViewDataSource>());
    collectionView_->setDelegate(sharedAs<ui::CollectionViewDelegate>());
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withImage(
        gfx::ImageLibrary::shared().imageNamed("setLeft_user"), ui::BarButtonItemStyle::Plain, weak,
        [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->clickUserCenter();
        }));
    // Asked last, when the data source, the delegate and the refresh control are in place to take
    // the answer.
    if (!isHomePage_) fetchBBSColumnData();
}

// Takes the overlay away with the screen. A fetch still under way is not stopped, and its answer
// still updates the lists.
void KRTBBSViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    hideLoading();
}

// The loading overlay: over the screen when it stands alone; inside the home page over the
// list only, so that the home page's other pages and channel bar stay usable.
void KRTBBSViewController::showLoading() {
    if (isHomePage_) {
        Common::showWaitingOnView(collectionView_);
    } else {
        Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    }
}

void KRTBBSViewController::hideLoading() {
    if (isHomePage_) {
        Common::hideWaitingOnView(collectionView_);
    } else {
        Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    }
}

// ---- Fetching ----

void KRTBBSViewController::fetchBBSColumnData() {
    // Each fetch unfolds the followed boards, whether or not it succeeds. The change becomes
    // visible at the next reload.
    isMyFavClose = false;
    // A strong pointer on purpose: the controller lives until the request lets go of its block, so
    // the answer can use it without a check.
    const auto self = sharedAs<KRTBBSViewController>();
    HttpClientBBS::requestBBSColumnDataWithHttpResultBlock([self](int state, HttpClient& client) {
        // Success also needs a JSON object as its body. Anything else is handled as a failure
        // without an error. States other than success and failure are ignored.
        if (state == HttpClient::kStateSuccess) {
            if (client.response.response.is_object()) {
                self->setBbsModel(KRTBBSModel::fromClient(client));
            } else {
                self->requestFailWithError(std::nullopt);
            }
        } else if (state == HttpClient::kStateFailure) {
            self->requestFailWithError(client.requestHTTPError);
        }
    });
}

// Boards already on screen stay uncovered while they are renewed, so the overlay is shown only for
// an empty list. The retry overlay and alert text are removed before the new request.
void KRTBBSViewController::beginRefreshing() {
    if (mArrayForumList.empty()) showLoading();
    clearEmptyDataSet(*view());
    Common::hideAlertTextOnView(view());
    fetchBBSColumnData();
}

// Without a statistics record only the fetch runs. No loading overlay is needed, since the refresh
// control shows the progress and reloadCollectionView ends it.
void KRTBBSViewController::pullRefresh() {
    if (statisModel_) QVStatisServiceHelper::submitToServerWithStatisModel(*statisModel_);
    fetchBBSColumnData();
}

// A model without data replaces bbsModel_ but leaves both lists as they were, and the reload still
// runs so that the overlay and the refresh control end. The lists are copies: toggleStatus changes
// close_son in mArrayForumList without touching bbsModel_, and the next good answer overwrites
// those folds.
void KRTBBSViewController::setBbsModel(std::optional<KRTBBSModel> model) {
    bbsModel_ = std::move(model);
    if (bbsModel_ && bbsModel_->data) {
        mArrayForumList = bbsModel_->data->forumlist;
        mArrayFavoutiteList = bbsModel_->data->myfavList;
    }
    reloadCollectionView();
}

// The common end of success and failure. It removes the retry overlay as well, so an overlay that
// should stay has to be shown after this call.
void KRTBBSViewController::reloadCollectionView() {
    hideLoading();
    clearEmptyDataSet(*view());
    Common::hideAlertTextOnView(view());
    collectionView_->reloadData();
    endRefreshing(*collectionView_);
}

void KRTBBSViewController::showEmptyOverlay(const std::string& text, const std::string& subText) {
    // The overlay keeps the retry closure, so it gets a weak pointer. A tap runs beginRefreshing,
    // which clears the overlay and asks again.
    const std::weak_ptr<KRTBBSViewController> weak = weakAs<KRTBBSViewController>();
    bbsShowRetryOverlay(
        collectionView_, text, subText, [weak] { if (const auto self = weak.lock()) self->beginRefreshing(); }, weak);
}

// The reload comes first because it would wipe an overlay shown before it. bbsAnswerTimeOut is
// then told whether the list is empty, and a true result ends the handling. For other failures,
// boards already loaded stay visible without an overlay; an empty list gets a text chosen by the
// network state.
void KRTBBSViewController::requestFailWithError(const std::optional<fnd::Error>& error) {
    reloadCollectionView();
    const auto showRetry = [this](const std::string& text, const std::string& subText) { showEmptyOverlay(text, subText); };
    if (bbsAnswerTimeOut(error, mArrayForumList.empty(), showRetry)) return;
    if (!mArrayForumList.empty()) return;
    showEmptyOverlay(networkLost() ? "当前无网络连接" : "暂无论坛数据", "点我刷新试试");
}

// The text is not used. The direct reload redraws the lists already held, with the followed
// section unfolded by the fetch, and the answer brings its own reload.
void KRTBBSViewController::userDoChangeWork(const std::string& /*text*/) {
    fetchBBSColumnData();
    reloadCollectionView();
}

// A signed-in user gets the user page, created without an id; anyone else is sent to sign in.
// Outside a navigation controller the tap has no effect.
void KRTBBSViewController::clickUserCenter() {
    const auto navigation = navigationController();
    if (!navigation) return;
    if (QVAccount::isLogined()) {
        navigation->pushViewController(QVUserViewController::initWithUserId(std::nullopt, std::nullopt, false), true);
        return;
    }
    bbsPushLogin(*this);
}

// Item and header widths come from the view and the screen, so a reload asks for them again after
// a turn. The check covers the time before loadView.
void KRTBBSViewController::rotateAction() {
    if (collectionView_) collectionView_->reloadData();
}

// ---- Sections ----

bool KRTBBSViewController::sectionClosed(long section) const {
    // Section 0 has its own flag because it has no group model. A section beyond the groups counts
    // as open.
    if (section == 0) return isMyFavClose;
    const auto* group = elementAt(mArrayForumList, section - 1);
    return group && group->close_son;
}

// Maps an index path to its board: section 2, row 3 is mArrayForumList[1].son[3]. Returns nullptr
// when the section or row is out of range. The pointer is valid only until the lists change.
const KRTBBSListEntityModel* KRTBBSViewController::boardAt(const ui::IndexPath& indexPath) const {
    if (indexPath.section == 0) return elementAt(mArrayFavoutiteList, indexPath.row);
    const auto* group = elementAt(mArrayForumList, indexPath.section - 1);
    return group ? elementAt(group->son, indexPath.row) : nullptr;
}

// The flag is flipped before reloadSections, since the reload asks for the item count, inset and
// toggle picture, which all depend on it.
void KRTBBSViewController::toggleStatus(long section) {
    if (section == 0) {
        isMyFavClose = !isMyFavClose;
    } else if (section - 1 >= 0 && static_cast<std::size_t>(section - 1) < mArrayForumList.size()) {
        auto& group = mArrayForumList[static_cast<std::size_t>(section - 1)];
        group.close_son = !group.close_son;
    }
    collectionView_->reloadSections({section});
}

// The extra section is the followed boards: 3 groups make 4 sections. Without groups there are
// none at all, so followed boards alone are not shown.
long KRTBBSViewController::numberOfSectionsInCollectionView(ui::CollectionView&) {
    return mArrayForumList.empty() ? 0 : static_cast<long>(mArrayForumList.size()) + 1;
}

// A folded section reports no items, which leaves just its header to tap.
long KRTBBSViewController::collectionViewNumberOfItemsInSection(ui::CollectionView&, long section) {
    if (sectionClosed(section)) return 0;
    if (section == 0) return static_cast<long>(mArrayFavoutiteList.size());
    const auto* group = elementAt(mArrayForumList, section - 1);
    return group ? static_cast<long>(group->son.size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> KRTBBSViewController::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& indexPath) {
    // A dequeued cell may have shown another board, so its model is set every time, to nullopt if
    // the index path has no board.
    auto cell = std::dynamic_pointer_cast<KRTBBSCollectionViewCell>(
        view.dequeueReusableCellWithReuseIdentifier(KRTBBSCollectionViewCell::kIdentifier, indexPath));
    if (!cell) return nullptr;
    const auto* board = boardAt(indexPath);
    cell->setListEntityModel(board ? std::optional(*board) : std::nullopt);
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> KRTBBSViewController::collectionViewViewForSupplementaryElementOfKindAtIndexPath(
    ui::CollectionView& view, const std::string& kind, const ui::IndexPath& indexPath) {
    auto header = view.dequeueReusableSupplementaryViewOfKind(kind, kHeaderIdentifier, indexPath);
    if (!header) return nullptr;
    const long section = indexPath.section;
    ui::bindBackgroundColor(header, "SECTION_HEADER");
    // Laid out at the header's own size (the view may still hold a reused or first size).
    const gfx::Size size = headerSize();
    header->setFrame({header->frame().origin.x, header->frame().origin.y, size.width, size.height});
    // A reused header already carries its title label, found by tag. The font and alignment are
    // therefore set only once per header view.
    auto title = std::dynamic_pointer_cast<QVLabel>(header->viewWithTag(kHeaderTitleTag));
    if (!title) {
        title = QVLabel::create();
        title->setTag(kHeaderTitleTag);
        title->setFont(gfx::Font::systemFont(14));
        title->setTextAlignment(gfx::TextAlignment::Left);
        header->addSubview(title);
    }
    // The 45 kept free on the right is the 25 wide toggle, its 10 margin and a 10 gap. At width
    // 375 the title runs from 10 to 330 and the toggle starts at 340. The lower bound of 0 avoids
    // a negative width.
    title->setFrame({10, 0, std::max(0.0, size.width - 10 - 45), size.height});
    // The toggle is built anew each time, so the old one has to go or the buttons would pile up on
    // a reused header.
    if (const auto old = header->viewWithTag(kHeaderToggleTag)) old->removeFromSuperview();
    auto toggle = ui::Button::create(gfx::Rect{size.width - 10 - 25, (size.height - 25) / 2, 25, 25});
    toggle->setTag(kHeaderToggleTag);
    // The button is only a picture here. With interaction off, the tap is left to the recognizer
    // on the header.
    toggle->setUserInteractionEnabled(false);
    toggle->setBackgroundImage(gfx::ImageLibrary::shared().imageNamed(sectionClosed(section) ? "toggle_plus" : "toggle_subtract"),
                               ui::ControlStates::Normal);
    header->addSubview(toggle);
    const auto* group = elementAt(mArrayForumList, section - 1);
    title->setText(section == 0 ? std::string("我的关注") : group ? group->name : std::string());
    // The tap closure reads the section from this tag when it fires, so the tag must be renewed at
    // each reuse. Section numbers have to stay below the child tags, which begin at 100000.
    header->setTag(section);
    // One recognizer per header view, however often it is reused.
    for (const auto& recognizer : std::vector(header->gestureRecognizers())) header->removeGestureRecognizer(recognizer);
    const std::weak_ptr<KRTBBSViewController> weak = weakAs<KRTBBSViewController>();
    // The header owns the recognizer and the recognizer owns the closure. A strong pointer to the
    // header would close that circle and keep it alive.
    const std::weak_ptr<ui::View> weakHeader = header;
    header->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak, weakHeader](ui::GestureRecognizer&) {
        const auto self = weak.lock();
        if (const auto tapped = weakHeader.lock(); self && tapped) self->toggleStatus(tapped->tag());
    }));
    return header;
}

void KRTBBSViewController::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    const auto* board = boardAt(indexPath);
    const auto navigation = navigationController();
    if (!board || !navigation) return;
    auto page = ui::ViewController::create<KRTBBSForumDetailViewController>();
    // The detail page reports back through this delegate. That is how userDoChangeWork gets called
    // and the board list is fetched again.
    page->setDelegate(sharedAs<KRTBBSForumDetailChangeDelegate>());
    page->setFid(board->fid);
    page->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(page, true);
}

gfx::Size KRTBBSViewController::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& view,
                                                                           ui::CollectionViewFlowLayout&,
                                                                           const ui::IndexPath&) {
    // The 30 is made up of the two side insets of 10 and the 10 between the columns. A width of
    // 375 gives 172.5 per item, and 172.5 * 2 + 10 fills the 355 between the insets. Changing an
    // inset or the spacing means changing this too.
    return {(view.frame().size.width - 30) * 0.5, 60};
}

gfx::EdgeInsets KRTBBSViewController::collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView&,
                                                                                 ui::CollectionViewFlowLayout&,
                                                                                 long section) {
    // A folded section drops its top and bottom inset so that the next header follows directly.
    // The side insets stay the same.
    return sectionClosed(section) ? gfx::EdgeInsets{0, 10, 0, 10} : gfx::EdgeInsets{10, 10, 10, 10};
}

double KRTBBSViewController::collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView&,
                                                                                     ui::CollectionViewFlowLayout&, long) {
    return 10;
}

double KRTBBSViewController::collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(ui::CollectionView&,
                                                                                          ui::CollectionViewFlowLayout&,
                                                                                          long) {
    // This gap is counted in the item width, so a larger value would leave no room for the second
    // column.
    return 10;
}

gfx::Size KRTBBSViewController::collectionViewLayoutReferenceSizeForHeaderInSection(ui::CollectionView&,
                                                                                    ui::CollectionViewFlowLayout&, long) {
    return headerSize();
}

// Used both for the size reported to the layout and for the frames inside the header, so the two
// agree.
gfx::Size KRTBBSViewController::headerSize() { return {realBounds(ui::Screen::mainScreen()).size.width, 35}; }
