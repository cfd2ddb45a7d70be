#pragma once

#include "platform/graphics/Color.h"
#include "ui/QVTableViewCell.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class GuessElement;
class GuessItem;
class LiveTextElement;
class QVLabel;
namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
class View;
}  // namespace ui

// One text-live row: the speaker column on the left (who speaks, at what time) and a speech
// bubble holding the entry's text or a guess box (question, options two to a row, state and a
// rule button). Taps become the callbacks the page installs; the row computes and caches each
// entry's height in the entry.
class QVLiveTextTableVCell : public QVTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cellLiveTextIdentify";
    // (link text or none, kind: 0 web link, 1 guess pointer, 2 picture; the tapped view)
    using TapLinkHandler = std::function<void(const std::optional<std::string>& link, int kind, ui::View& view)>;
    using GuessItemHandler = std::function<void(const std::shared_ptr<GuessItem>& item,
                                                const std::shared_ptr<GuessElement>& element)>;
    using GuessRuleHandler = std::function<void()>;
    using TapImageHandler = std::function<void(const std::optional<std::string>& url, ui::View& view)>;

    static std::shared_ptr<QVLiveTextTableVCell> create(const std::string& reuseIdentifier = kReuseIdentifier);

    void setCellItem(const std::shared_ptr<LiveTextElement>& item);
    const std::shared_ptr<LiveTextElement>& cellItem() const { return cellItem_; }
    void layoutSubviews() override;

    // The row height for the entry in the table, cached in the entry (0 for an empty entry).
    static double tableviewCellHeightWithLiveTextItem(LiveTextElement& item, const ui::TableView& tableview);
    // Sets the bold 14-point font, the text and the colour; the label's fitting height, rounded up.
    static float creatLinkAttributedStringWithText(const std::string& text, const gfx::Color& textColor, ui::Label& lab,
                                                   double maxWid);
    // Builds the guess box into the container; taps reach `cell` when one is given. Returns the
    // bottom of the box's last element.
    static float creatGuessViewWithGuessItem(const GuessElement& question, ui::View& supView,
                                             const std::shared_ptr<QVLiveTextTableVCell>& cell);
    // The state text of a guess question.
    static std::string guessStateText(const GuessElement& question);

    void btnGuessEvent(ui::Button& sender);
    void btnEventRule();
    void tapLabLink();
    void tapImageLink();

    TapLinkHandler TapLinkBlock;
    void setTapLinkBlock(TapLinkHandler block) { TapLinkBlock = std::move(block); }
    GuessItemHandler guessItemClickEvent;
    GuessRuleHandler guessRuleEvent;
    TapImageHandler tapImageBlock;

    std::shared_ptr<QVLabel> cellUser;
    std::shared_ptr<ui::Label> cellTime;
    std::shared_ptr<ui::ImageView> cellBoxBgV;
    std::shared_ptr<ui::Label> cellContentText;
    std::shared_ptr<ui::ImageView> cellContentImage;
    std::shared_ptr<ui::View> cellGuessV;

protected:
    friend class ui::View;
    friend class ui::TableViewCell;
    QVLiveTextTableVCell() = default;
    void initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) override;

private:
    // The link colour of a show type, replaced by the entry's own colour when it has one.
    static gfx::Color linkColorForItem(const LiveTextElement& item);

    std::shared_ptr<LiveTextElement> cellItem_;
};
