/*
 * Shows a finished match as a table row with two logos, two names, a centre text and marks for
 * highlights and replay. setLiveOverMatchObj fills the views and prefers a stored score record
 * over the match's own title. It also works out titleHeight and viewLayoutCentY, which
 * layoutSubviews later turns into frames. The cell refers to its subviews weakly while the content
 * view owns them, so each use locks the pointer first.
 */
#include "schedule/QVMatchOverOppositeTableViewCell.h"
#include "app/SettingValues.h"

#include "core/AppConfig.h"
#include "core/RemoteImages.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "schedule/KRTScoreActivityHelper.h"
#include "schedule/LiveOverObj.h"
#include "schedule/MatchLinkInfo.h"

namespace {

// 1 hides known scores ("不显示比分").
long overScoreDisplaySetting() {
    return SettingValues::shared().bifeng;
}

std::shared_ptr<ui::Label> overCellLabel(double fontSize) {
    auto label = ui::Label::create();
    label->setFont(gfx::Font::systemFont(fontSize));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setNumberOfLines(0);
    return label;
}

// Starts hidden; the match's tags decide later whether it appears.
std::shared_ptr<ui::Label> overCellMark(const std::string& text) {
    auto mark = ui::Label::create();
    mark->setFont(gfx::Font::systemFont(10));
    mark->setText(text);
    mark->setHidden(true);
    return mark;
}

}  // namespace

std::shared_ptr<QVMatchOverOppositeTableViewCell> QVMatchOverOppositeTableViewCell::create(
    const std::string& reuseIdentifier) {
    return QVTableViewCell::create<QVMatchOverOppositeTableViewCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
}

void QVMatchOverOppositeTableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    const auto& content = contentView();
    auto host = ui::ImageView::create();
    auto visit = ui::ImageView::create();
    auto hostName = overCellLabel(14);
    auto visitName = overCellLabel(14);
    auto score = overCellLabel(14);
    auto highlights = overCellMark("集锦");
    auto replay = overCellMark("录像");
    // Adding the views gives them their lasting owner. The members assigned below are weak and
    // would expire with the local pointers otherwise.
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             host, visit, hostName, visitName, score, highlights, replay}) {
        content->addSubview(view);
    }
    hostIconImageView = host;
    visitIconImageView = visit;
    hostNameLabel = hostName;
    visitNameLabel = visitName;
    scoreLabel = score;
    jijin = highlights;
    reply = replay;
}

void QVMatchOverOppositeTableViewCell::setLiveOverMatchObj(const std::shared_ptr<LiveOverMatchObj>& match) {
    match_ = match;
    // A null match is stored, but the row keeps its former content.
    if (!match) return;
    const auto& config = AppConfig::sharedManager();
    auto showLogo = [&](const std::weak_ptr<ui::ImageView>& weakView, const std::string& logo, const char* placeholder) {
        const auto view = weakView.lock();
        if (!view) return;
        const auto image = gfx::ImageLibrary::shared().imageNamed(placeholder);
        // Without a logo name there is no usable address, so the placeholder is set directly.
        // Otherwise it goes along with the request, where logo "t1" and type "png" end the address
        // in "t1.png".
        if (logo.empty()) {
            view->setImage(image);
            return;
        }
        imageWithUrlStr(view, config.iconDomainByType(match->type) + logo + "." + config.iconTypeByType(match->type),
                        image);
    };
    showLogo(hostIconImageView, match->home_logo, "default_home");
    showLogo(visitIconImageView, match->visit_logo, "default_visit");
    if (const auto label = hostNameLabel.lock()) label->setText(match->home_team);
    if (const auto label = visitNameLabel.lock()) label->setText(match->visit_team);
    if (const auto label = scoreLabel.lock()) {
        // An id of 0 means no record can be looked up, and the row falls back to the match title.
        const auto record = match->saishi_id != 0
                                ? KRTScoreActivityHelper::sharedActivity().socreOfMatchRecordByDate(match->sdate,
                                                                                                  match->saishi_id)
                                : nullptr;
        // The setting blanks only a known score; a match without a record shows its title either
        // way.
        if (record && overScoreDisplaySetting() == 1) {
            label->setText("");
        } else {
            if (record) {
                // Scores 2 and 1 give "2-1"; with totals 3 and 2 they give "2(3)-1(2)". Only the
                // home total is tested to choose the form.
                label->setText(record->total_score_h.empty()
                                   ? record->home_score() + "-" + record->visit_score()
                                   : record->home_score() + "(" + record->total_score_h + ")-" + record->visit_score() +
                                         "(" + record->total_score_v + ")");
                label->setFont(gfx::Font::systemFont(16));
            } else {
                label->setText(match->title);
                label->setFont(gfx::Font::systemFont(14));
            }
            // Measured after text and font are set, as both affect the height. The huge limit
            // leaves the number of lines open.
            titleHeight = label->sizeThatFits({contentView()->bounds().size.width - 20, 1e9}).height;
        }
    }
    // The added commas make whole tags match, including the first and last: "集锦,录像" becomes
    // ",集锦,录像,", while a longer tag that merely contains one of the words does not count.
    const std::string tags = "," + match->tag + ",";
    if (const auto mark = jijin.lock()) mark->setHidden(!fnd::contains(tags, ",集锦,"));
    const bool hasReplay = fnd::contains(tags, ",录像,");
    if (const auto mark = reply.lock()) mark->setHidden(!hasReplay);
    // Without a replay mark the highlights mark moves up by half of 21; with one, both sit on the
    // same line.
    viewLayoutCentY = hasReplay ? 0 : 21;
    setNeedsLayout();
}

void QVMatchOverOppositeTableViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const double middle = size.height / 2;
    if (const auto view = hostIconImageView.lock()) view->setFrame({20, middle - 30, 40, 40});
    if (const auto view = visitIconImageView.lock()) view->setFrame({size.width - 60, middle - 30, 40, 40});
    if (const auto label = hostNameLabel.lock()) label->setFrame({10, middle + 12, 60, size.height / 2 - 12});
    if (const auto label = visitNameLabel.lock()) label->setFrame({size.width - 70, middle + 12, 60, size.height / 2 - 12});
    // Centred 10 points above the middle, level with the logos: a height of 20 in a 100-point row
    // covers 30 to 50.
    if (const auto label = scoreLabel.lock()) label->setFrame({75, middle - titleHeight / 2 - 10, size.width - 150, titleHeight});
    // The two marks lie on either side of the row's centre with 8 points between them; a missing
    // replay mark shifts this one only vertically.
    if (const auto mark = jijin.lock()) mark->setFrame({size.width / 2 - 40, middle + 12 - viewLayoutCentY / 2, 36, 16});
    if (const auto mark = reply.lock()) mark->setFrame({size.width / 2 + 4, middle + 12, 36, 16});
}
