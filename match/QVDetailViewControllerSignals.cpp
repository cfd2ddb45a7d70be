// The inside page's video signals: the source-list request, the highlights head, the signal
// rows (links and banners), the replay view of a finished match and the in-row video.
#include "match/QVDetailViewController.h"

#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "app/NetworkState.h"
#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/RemoteImages.h"
#include "core/StripNulls.h"
#include "match/SignalEntry.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/date/Date.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/LongPressGestureRecognizer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/markup/MarkupLabel.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/theme/ThemeManager.h"
#include "ui/QVLabel.h"
#include "ui/ToastExtensions.h"
#include "video/InCellVideoPlayerView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long kRichTextTag = 321;
// Marks the lines between rows, so that a rebuild can find them among the head's other children.
constexpr long kSeparatorTag = 666;
// The boxes of the information notes, so that a rebuild takes them away with the rows: a box left
// from an earlier build would lie over the rows that the new banners push down.
constexpr long kNoteBoxTag = 667;
// Added to the row index to make the thumbnail's tag: row 3 gets 103, and videoPlayAction
// subtracts 100 to find the row again.
constexpr long kThumbnailTagBase = 100;
constexpr double kThumbnailWidth = 80;
constexpr double kVideoBannerThumbnailWidth = 190;

// Returns a reference into dic, or to a shared static value when dic is no object or lacks the
// key. The caller must keep dic alive and unchanged while it uses the result.
const fnd::Json& signalValue(const fnd::Json& dic, const char* key) {
    static const fnd::Json kNone;
    if (!dic.is_object()) return kNone;
    const auto found = dic.find(key);
    return found == dic.end() ? kNone : *found;
}

// The vertical spacing unit of the rows. Half of it becomes padding inside the row button and the
// other half the gap to the next row.
double layoutUnit() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 40 : 24; }

// Pictures load on Wi-Fi or when the setting is 1; otherwise the rows show the placeholder.
bool rowPicturesMayLoad() { return SettingValues::shared().showImg == 1 || onWiFi(); }

std::shared_ptr<ui::MarkupLabel> richTextLabel(const std::string& text) {
    auto label = ui::MarkupLabel::create();
    label->setTag(kRichTextTag);
    label->setBackgroundColor(gfx::Color::clear());
    label->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    // The label lies on top of its row button, so it must let touches through for a tap on the
    // text to reach the button.
    label->setUserInteractionEnabled(false);
    label->setText(text);
    return label;
}

// Rounded up so that the last line is not cut: a measured 41.2 becomes 42.
double richTextHeight(ui::MarkupLabel& label, double width) {
    return std::ceil(label.sizeThatFits({width, 100000}).height);
}

// Keeps the order, first list before second. A part that is not an array counts as empty, so the
// result is an array in every case.
fnd::Json concatLinkLists(const fnd::Json& first, const fnd::Json& second) {
    fnd::Json list = fnd::Json::array();
    for (const auto* part : {&first, &second}) {
        if (!part->is_array()) continue;
        for (const auto& entry : *part) list.push_back(entry);
    }
    return list;
}

}  // namespace

// Builds the replay view on the first call and empties and reuses it afterwards, so that whoever
// holds the view keeps a valid one.
void QVDetailViewController::createOverMatchScrollVWithDic(const fnd::Json& dic) {
    if (scrollOverLuxiang) {
        // The children are copied before the loop because removing one changes the parent's own
        // list.
        const auto children = scrollOverLuxiang->subviews();
        for (const auto& child : children) child->removeFromSuperview();
    } else {
        const double width = pullV ? pullV->frame().size.width : view()->bounds().size.width;
        scrollOverLuxiang = ui::View::create({0, 0, width, 100});
        scrollOverLuxiang->setClipsToBounds(false);
        scrollOverLuxiang->setBackgroundColor(gfx::Color::rgb255(249, 249, 249));
        using namespace ui::Autoresizing;
        scrollOverLuxiang->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    }
    // Labels that the page already has win over those of the answer.
    if (dic.is_object() && dic.contains("labels") && neiyeLabels.empty()) {
        neiyeLabels = stripNullWithString(signalValue(dic, "labels"));
    }
    // Emptied first, so that the links of an earlier answer do not remain when haveLuxiang is off.
    overMatchLinkList = fnd::Json::array();
    if (AppConfig::sharedManager().haveLuxiang) creatSingleInView(scrollOverLuxiang, dic, true);
}

// Fills mainV with link rows, banner rows and notes, and returns the height used, or 0 when there
// is nothing to build. The dictionary and view are remembered per kind before that check, which is
// how signalRowsListOfHead later finds the rows of a tapped head.
double QVDetailViewController::creatSignalCellWithDict(const fnd::Json& dict, const std::shared_ptr<ui::View>& mainV,
                                                       bool isOverLuxiang) {
    (isOverLuxiang ? dictLuxiangSignal : dictJijinSignal) = dict;
    (isOverLuxiang ? dictLuxiangSignalView : dictJijinSignalView) = mainV;
    const fnd::Json& given = signalValue(dict, "dealArr");
    if (!given.is_array() || given.empty() || !mainV) {
        // The text-live table's notice follows its feed's link state: a reload now would wipe
        // the "载入中..." of a feed still connecting.
        if (currentOpention != 4096) reloadTableViewData();
        return 0;
    }
    // Banners of an earlier build go; the slot's banners follow the links, in slot order.
    fnd::Json deal = fnd::Json::array();
    // The lists stored below include banners and may come in again as "dealArr". Without this
    // filter they would pile up: 5 links and 2 banners would become 9 rows on the next build
    // instead of 7.
    for (const auto& entry : given) {
        if (!signal_entry::isBanner(entry)) deal.push_back(entry);
    }
    const auto& config = AppConfig::sharedManager();
    // The slot is chosen by the comment file name: "/nba/" takes the basketball banners, anything
    // else the football ones. An unset slot adds no banners.
    const auto& slot = fnd::contains(filename, "/nba/") ? config.bannerVideoNBANeiye : config.bannerVideoZuqiuNeiye;
    if (slot) {
        for (const auto& banner : slot->content) deal.push_back(signal_entry::makeBanner(banner));
    }
    (isOverLuxiang ? overMatchLinkList : listLinkArr) = deal;
    (isOverLuxiang ? dictLuxiangSignal : dictJijinSignal)["dealArr"] = deal;

    // Takes away row buttons, separators and note boxes, and leaves other children alone, such as
    // the title and time labels that createVideoSignalWithDict puts in the same view.
    const auto children = mainV->subviews();
    for (const auto& child : children) {
        if (std::dynamic_pointer_cast<ui::Button>(child) || child->tag() == kSeparatorTag || child->tag() == kNoteBoxTag) {
            child->removeFromSuperview();
        }
    }
    const double unit = layoutUnit();
    const double width = mainV->frame().size.width;
    // "height" is the space already used at the top of the head, so the rows start below the
    // title. When it is missing they start at 0.
    double y = fnd::jsonAsDouble(signalValue(dict, "height")).value_or(0);
    for (std::size_t i = 0; i < deal.size(); ++i) {
        y += buildSignalRow(mainV, deal[i], static_cast<long>(i), y, unit) + unit;
    }

    const fnd::Json& info = signalValue(dict, "infoArr");
    // A value that is not an array is swapped for an empty one, so the loop simply does not run.
    for (const auto& note : info.is_array() ? info : fnd::Json::array()) {
        const std::string text = fnd::replaceAll(stripNullWithString(signalValue(note, "content")), "<br>", "\n");
        // The box starts with height 0 because its text has yet to be measured; its real frame
        // follows once textHeight is known.
        auto box = ui::View::create({10, y, width - 20, 0});
        box->setTag(kNoteBoxTag);
        box->setBackgroundColor(gfx::Color::rgb255(240, 240, 240));
        auto label = richTextLabel(text);
        const double textHeight = richTextHeight(*label, width - 30);
        label->setFrame({5, 10, width - 30, textHeight});
        // The box is 20 taller than its text, 10 above and 10 below. The step to the next note
        // adds another 10 and one unit.
        box->setFrame({10, y, width - 20, textHeight + 20});
        box->addSubview(label);
        mainV->addSubview(box);
        y += textHeight + 30 + unit;
    }

    // The frame is rounded down but the returned height is not: with y at 341.5 the view becomes
    // 351 high and the caller gets 351.5.
    mainV->setFrame({0, 0, width, std::floor(y + 10)});
    // Set after the frame, so that the table receives the head at its final height. Option 16 is
    // the replay tab and option 4 the highlights or video tab.
    if ((viewCtrlType == kVideo || currentOpention == 16 || currentOpention == 4) && pullV) pullV->setTableHeaderView(mainV);
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    return y + 10;
}

// Builds one row at y and returns the height of its content, not of its button; the caller adds
// one unit to reach the next row. With unit 24 and content 60 the button is 72 high, the next row
// starts 84 further down, and the separator lies in the middle of the 12 between them.
double QVDetailViewController::buildSignalRow(const std::shared_ptr<ui::View>& mainV, const fnd::Json& entry, long index,
                                              double y, double unit) {
    const double width = mainV->frame().size.width;
    auto& images = gfx::ImageLibrary::shared();
    auto button = ui::Button::create();
    button->setTag(index);
    button->setClipsToBounds(true);
    using namespace ui::Autoresizing;
    button->setAutoresizingMask(FlexibleWidth);

    auto adMark = ui::Label::create();
    adMark->setText("广告");
    adMark->setTextAlignment(gfx::TextAlignment::Center);
    adMark->setFont(gfx::Font::systemFont(9));
    adMark->setTextColor(gfx::Color::fromHex(0xbcbcbc));
    adMark->layer()->setBorderColor(gfx::Color::fromHex(0xbcbcbc));
    adMark->layer()->setBorderWidth(1);
    adMark->layer()->setCornerRadius(4);
    adMark->setBackgroundColor(gfx::Color::clear());
    auto playMark = ui::ImageView::create(images.imageNamed("video_play"));
    auto thumbnail = ui::ImageView::create();
    thumbnail->setTag(index + kThumbnailTagBase);
    thumbnail->setContentMode(ui::ContentMode::ScaleAspectFill);
    thumbnail->setClipsToBounds(true);
    double thumbWidth = kThumbnailWidth;

    std::string picture;
    std::string text;
    std::optional<KRTBannerContent> banner = signal_entry::banner(entry);
    if (banner) {
        showBanner = [shown = *banner] { shown.didShow(); };
        adMark->setHidden(false);
        playMark->setHidden(banner->videoUrl.empty());
        if (!banner->videoUrl.empty()) {
            // A video banner gets a wider picture: 190 wide and, at three quarters, 142.5 high,
            // against 80 by 60 for other rows.
            thumbWidth = kVideoBannerThumbnailWidth;
            // Lets the thumbnail take the tap itself, so that it starts the video in the row. Taps
            // elsewhere on the row go to the button.
            thumbnail->setUserInteractionEnabled(true);
            thumbnail->addGestureRecognizer(ui::TapGestureRecognizer::create(
                weak_from_this(), [weak = weak_from_this()](ui::GestureRecognizer& tap) {
                    if (const auto self = std::static_pointer_cast<QVDetailViewController>(weak.lock())) self->videoPlayAction(tap);
                }));
        }
        picture = banner->img;
        text = banner->content;
    } else {
        // A plain link hides the ad mark alone. The play mark stays as created, and is added to
        // the button further down when the row has a picture.
        adMark->setHidden(true);
        picture = stripNullWithString(signalValue(entry, "img"));
        text = stripNullWithString(signalValue(entry, "name"));
    }
    // Done before the label is measured, so that the line breaks count towards the row's height.
    text = fnd::replaceAll(text, "<br>", "\n");
    auto label = richTextLabel(text);
    if (ui::ThemeManager::sharedManager().currentTheme() == "NIGHT") label->setTextColor(gfx::Color::fromHex(0x999999));

    const gfx::Image placeholder = images.imageNamed("placehold1");
    if (rowPicturesMayLoad()) {
        // The closure keeps its own copy of the banner, since the load may end after this method
        // has returned. A download is reported when it succeeded and did not come from a cache;
        // for plain links the copy is empty and nothing is reported.
        const auto reported = banner;
        imageWithUrlStr(thumbnail, picture, placeholder, nullptr, [reported](const ui::ImageLoadResult& result) {
            if (reported && !result.error && result.cacheType == ui::ImageCacheType::none) reported->didFinishDownLoadImage();
        });
    } else {
        // The layout below depends on the picture address and not on the loaded image, so a row
        // with a placeholder has the same size as one with its picture.
        thumbnail->setImage(placeholder);
    }

    const double thumbHeight = thumbWidth * 3 / 4;
    double content = 0;
    if (!picture.empty()) {
        // With width 320 and an 80 wide thumbnail the label gets 210. It starts at 90 and ends at
        // 300, the right edge of the button.
        const double labelWidth = width - thumbWidth - 30;
        const double textHeight = richTextHeight(*label, labelWidth);
        // The taller of text and picture sets the height and both are centred in it. Text of 30
        // beside a picture of 60 with unit 24 gives a button of 72, the label at y 21 and the
        // thumbnail at y 6.
        content = std::max(textHeight, thumbHeight);
        const double buttonHeight = content + unit / 2;
        button->setFrame({10, y, width - 20, buttonHeight});
        label->setFrame({thumbWidth + 10, (buttonHeight - textHeight) / 2, labelWidth, textHeight});
        thumbnail->setFrame({0, (buttonHeight - thumbHeight) / 2, thumbWidth, thumbHeight});
        playMark->setFrame({thumbnail->frame().midX() - 20, thumbnail->frame().midY() - 20, 40, 40});
        button->addSubview(label);
        button->addSubview(thumbnail);
        // Added after the thumbnail so that it is drawn on top of it.
        button->addSubview(playMark);
    } else {
        const double textHeight = richTextHeight(*label, width - 40);
        content = textHeight;
        button->setFrame({10, y, width - 20, textHeight + unit / 2});
        // A quarter unit above and below centres the text in a button that is half a unit taller
        // than it.
        label->setFrame({10, unit / 4, width - 40, textHeight});
        button->addSubview(label);
    }
    const gfx::Rect frame = button->frame();
    // Sits in the lower right corner, 2 above the button's bottom edge, and so needs the button's
    // final frame.
    adMark->setFrame({frame.size.width - 28, frame.size.height - 14 - 2, 28, 14});
    button->addSubview(adMark);

    button->setTitle(signal_entry::rowButtonTitle(text), ui::ControlStates::Normal);
    // The title is clear because the label already shows the text; a visible title would be drawn
    // as a second copy.
    button->setTitleColor(gfx::Color::clear(), ui::ControlStates::Normal);
    const gfx::Image pressed = images.imageNamed("cellSubBGNormal0.png").resizable({10, 10, 10, 10});
    button->setBackgroundImage(pressed, ui::ControlStates::Highlighted);
    button->setBackgroundImage(pressed, ui::ControlStates::Disabled);
    // The button holds this closure and the page's views hold the button, so the page is captured
    // weakly to avoid a cycle.
    button->addTarget(weak_from_this(), [weak = weak_from_this()](ui::Control& control) {
        const auto self = std::static_pointer_cast<QVDetailViewController>(weak.lock());
        if (self) self->btnLinkClickEvent(control.sharedAs<ui::Button>());
    }, ui::ControlEvent::TouchUpInside);
    auto press = ui::LongPressGestureRecognizer::create(weak_from_this(), [weak = weak_from_this()](ui::GestureRecognizer& g) {
        if (const auto self = std::static_pointer_cast<QVDetailViewController>(weak.lock())) self->linkLongEvent(g);
    });
    press->setMinimumPressDuration(1);
    button->addGestureRecognizer(press);
    // The nesting of thumbnail in button in mainV must stay as it is: videoPlayAction climbs
    // exactly these two levels to learn which list the row belongs to.
    mainV->addSubview(button);

    auto separator = ui::View::create({0, frame.maxY() + unit / 4 - 0.5, width, 0.5});
    separator->setTag(kSeparatorTag);
    ui::bindBackgroundColor(separator, "SEPERATE");
    mainV->addSubview(separator);
    return content;
}

// Builds the highlights head from top to bottom: title, time line, then the rows. A title of
// height h runs from 20 to h + 20 and the time line from h + 30 to h + 60, so the rows are told to
// start at h + 70.
void QVDetailViewController::createVideoSignalWithDict(const fnd::Json& dict) {
    const double pageWidth = view()->bounds().size.width;
    auto head = ui::View::create({0, 0, pageWidth, 100});
    ui::bindBackgroundColor(head, "NEIYE_CELL");
    head->setClipsToBounds(false);
    using namespace ui::Autoresizing;
    head->setAutoresizingMask(FlexibleWidth | FlexibleHeight);

    auto title = QVLabel::create();
    title->setBackgroundColor(gfx::Color::clear());
    title->setTextAlignment(gfx::TextAlignment::Center);
    title->setFont(AppConfig::fontBoldCustomWithSize(20));
    title->setNumberOfLines(0);
    title->setAdjustsFontSizeToFitWidth(true);
    // This call also stores stitle, neiyeHeadTitle and the match date. It has to come before the
    // title is measured.
    title->setText(takeHeadTitleAndDate(dict));
    const double titleHeight = std::ceil(title->sizeThatFits({pageWidth - 20, 2000}).height);
    title->setFrame({10, 20, pageWidth - 20, titleHeight});
    head->addSubview(title);

    auto time = QVLabel::create({0, titleHeight + 30, pageWidth, 30});
    time->setBackgroundColor(gfx::Color::clear());
    time->setTextAlignment(gfx::TextAlignment::Center);
    time->setFont(AppConfig::fontBoldCustomWithSize(12));
    time->setTextColor(gfx::Color::rgb255(128, 128, 128));
    time->setAdjustsFontSizeToFitWidth(true);
    time->setText(neiyeTimeLine(dict));
    head->addSubview(time);

    // Channels come before links. creatSignalCellWithDict then replaces this list with one that
    // has the banners appended.
    listLinkArr = concatLinkLists(signalValue(dict, "channel"), signalValue(dict, "link"));
    const fnd::Json& info = signalValue(dict, "info");
    const double height = creatSignalCellWithDict(
        {{"dealArr", listLinkArr}, {"infoArr", info.is_array() ? info : fnd::Json::array()}, {"height", titleHeight + 70}},
        head, false);
    // The head gets its final height before it is handed to the table below.
    head->setFrame({0, 0, pageWidth, height});
    const long index = switchBtn ? switchBtn->titleIndexInBtnV("集锦") : -1;
    // The head goes to the highlights tab's table, which need not be the one on screen. When the
    // lookup does not give a table, the head is not installed here.
    if (const auto table = std::dynamic_pointer_cast<ui::TableView>(viewInScrollVIndex(index))) {
        table->setTableHeaderView(head);
        table->reloadData();
    }
}

// Fills three page fields and returns the heading. stitle keeps the item's own title, which
// favourites and sharing use, while neiyeHeadTitle prefers "match_title" when there is one.
std::string QVDetailViewController::takeHeadTitleAndDate(const fnd::Json& dict) {
    stitle = stripNullWithString(signalValue(dict, "title"));
    neiyeHeadTitle = stitle;
    if (matchFormatDate.empty()) {
        const std::string created = stripNullWithString(signalValue(dict, "createtime"));
        // Keeps the part before the first space: "2020-05-01 19:30:00" gives "2020-05-01". Without
        // a space find returns npos and substr keeps the whole text. A date set earlier is not
        // overwritten.
        matchFormatDate = created.substr(0, created.find(' '));
    }
    if (!matchFormatDate.empty()) {
        // Joins date and time into one full stamp: "2020-05-01" and "19:30" become "2020-05-01
        // 19:30:00".
        neiyeLivingDateFormate(fnd::stringWithFormat("%@ %@:00", matchFormatDate,
                                                     stripNullWithString(signalValue(dict, "match_time"))));
    }
    if (const std::string matchTitle = stripNullWithString(signalValue(dict, "match_title")); !matchTitle.empty()) {
        neiyeHeadTitle = matchTitle;
    }
    return neiyeHeadTitle;
}

std::string QVDetailViewController::neiyeTimeLine(const fnd::Json& dict) const {
    std::string line = stripNullWithString(signalValue(dict, "createtime"));
    const std::string source = stripNullWithString(signalValue(dict, "from_name"));
    if (viewCtrlType == kNews && !source.empty()) line = fnd::stringWithFormat("%@ %@", line, source);
    // Drops the current year: during 2024, "2024-05-01 10:00" is shown as "05-01 10:00", while a
    // date from 2023 keeps its year.
    return fnd::replaceAll(line, fnd::formatDate(fnd::Date::now(), "yyyy-"), "");
}

// Finds the list a head was built from by comparing view addresses, replay head first. A null or
// unknown head gives the empty list. The reference points into a page field and holds until the
// next build replaces it.
const fnd::Json& QVDetailViewController::signalRowsListOfHead(const ui::View* head) const {
    static const fnd::Json none = fnd::Json::array();
    const fnd::Json* built = nullptr;
    if (head && head == dictLuxiangSignalView.get()) built = &dictLuxiangSignal;
    else if (head && head == dictJijinSignalView.get()) built = &dictJijinSignal;
    if (!built || !built->is_object()) return none;
    const auto deal = built->find("dealArr");
    return deal != built->end() && deal->is_array() ? *deal : none;
}

// Plays a banner's video over its thumbnail. Any earlier player is removed first, so one video at
// most runs on the page.
void QVDetailViewController::videoPlayAction(ui::GestureRecognizer& tap) {
    destroyPlayer();
    const auto thumbnail = tap.view();
    if (!thumbnail) return;
    // The thumbnail sits in its row button, which sits in the head the rows were built into.
    const auto row = thumbnail->superview();
    const fnd::Json& rows = signalRowsListOfHead(row ? row->superview().get() : nullptr);
    const long index = thumbnail->tag() - kThumbnailTagBase;
    // The tag was given when the rows were built, so it is checked against the present list before
    // it is used as an index.
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return;
    const auto banner = signal_entry::banner(rows[static_cast<std::size_t>(index)]);
    if (!banner) return;
    // Made transparent rather than removed, so its frame and place remain for the player;
    // completion brings it back.
    thumbnail->setAlpha(0);
    player = InCellVideoPlayerView::create(thumbnail->frame());
    player->setVideoURL(banner->videoUrl);
    player->setBottomBarHidden(true);
    // The player was given the thumbnail's frame, which is valid in the row button's coordinates,
    // so it must be added to that same parent.
    if (const auto row = thumbnail->superview()) row->addSubview(player);
    // The page owns the player and the player owns completion. A strong reference to the page in
    // there would close the circle and keep all three alive.
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    const std::weak_ptr<ui::View> weakThumbnail = thumbnail;
    player->completion = [weakSelf, weakThumbnail] {
        const auto self = weakSelf.lock();
        const auto shown = weakThumbnail.lock();
        if (self && self->player) {
            // The player owns this closure: it is let go on the next turn, not while it runs.
            fnd::RunLoop::main().post([ended = self->player]() mutable { ended.reset(); });
            self->destroyPlayer();
        }
        // Not tied to the page check above, so the thumbnail reappears whenever it still exists.
        if (shown) shown->setAlpha(1);
    };
}

// Asks for the stream behind a link. Flag 2 goes to the error handler, and any flag other than 1
// ends quietly. With flag 1 an object is passed on to videoPathWithDic and anything else shows the
// toast.
void QVDetailViewController::requestGetVideoStreamingTypeWithURLStr(const std::string& url, const fnd::Json& parameter,
                                                                    const fnd::Json& downPathArr,
                                                                    const std::string& titleVideo) {
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    // Works on a copy, so the caller's parameters stay as they were. The page's title is added
    // when the caller gave none.
    fnd::Json form = parameter.is_object() ? parameter : fnd::Json::object();
    if (!form.contains("title")) {
        form["title"] = stripNullWithString(resultDic.is_object() ? resultDic.value("title", fnd::Json()) : fnd::Json());
    }
    // The reply keeps the page, the source list and the address until it has run.
    const auto self = sharedAs<QVDetailViewController>();
    RequsetManager::requestPostFeedBackBlock(
        [self, downPathArr, titleVideo](const RequestResultPtr& result) {
            // First in the reply, so that the waiting sign goes away on each of the paths below.
            Common::hideWaitingOnViewControl(self);
            if (result->flag == 2) {
                self->requestFailWithError(result->error);
                return;
            }
            if (result->flag != 1) return;
            if (result->data && result->data->is_object()) {
                self->videoPathWithDic(*result->data, downPathArr, titleVideo);
                return;
            }
            // An empty answer and an answer of any other kind both mean no stream.
            showToast(*self, fnd::Json("获取链接的视频流失败"));
        },
        url, form);
}

void QVDetailViewController::requestVideoWithURL(const std::string& path) {
    // No separator is put between the base and path, so path must bring its own leading slash.
    const std::string address = fnd::stringWithFormat(
        "%@%@?key=%@", fnd::stringWithFormat("%@/m/ios/json", AppConfig::sharedManager().urlDomain()), path,
        Common::getTimeIdentify());
    // A strong reference, so the page lives until the reply has been handled.
    const auto self = sharedAs<QVDetailViewController>();
    RequsetManager::requestFeedBackBlock(
        [self](const RequestResultPtr& result) {
            // Stops the pull-down sign before the answer is looked at, so a failed request does
            // not leave it turning.
            if (self->pullV) self->pullV->setPullTableIsRefreshing(false);
            if (result->data && result->data->is_object()) self->createVideoSignalWithDict(*result->data);
            else self->reloadTableViewData();
        },
        address);
}
