#pragma once

#include "comments/QVUserTalkModel.h"
#include "platform/foundation/JsonFwd.h"
#include "comments/UserCentreListOwner.h"
#include "ui/QVTableViewController.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct QVComment;
struct QVTalk;
namespace fnd {
template <typename T>
class Promise;
}  // namespace fnd

// A user's comment page in the user centre: one page of entries at a time from the user-centre
// server, pull-down to refresh and pull-up for more (a page of 4 entries or fewer is the last);
// a row opens the item its comment belongs to, at that comment. The kinds differ in their
// request and rows; the opener sets the user, the platform and the title before it loads.
class QVUserTalkViewController : public QVTableViewController, public UserCentreListOwner {
public:
    // Fewer entries than this in an answer end the paging.
    static constexpr std::size_t kFullPage = 5;

    void viewDidLoad() override;

    std::vector<QVUserTalkModel>& talkArray() { return talkArray_; }

    // Asks for page `page`; each kind sends its own request.
    virtual void loadData() {}
    // Ends the paging after a short answer.
    void loading(const fnd::Json& list);
    void loadFinish();
    void didAddComment(const QVComment& comment);
    void didAddTalk(const QVTalk& talk);
    void clear() { talkArray_.clear(); }
    // Opens the item of a comment, scrolled to it.
    void didPushWithFileName(const std::string& fileName, std::int64_t floor, std::int64_t showId);

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // The inside-page link of an item key, none when the key names no page.
    static std::optional<std::string> linkPathOfFileName(const std::string& fileName);

protected:
    QVUserTalkViewController() = default;
    friend class ui::ViewController;
    friend class ui::TableViewController;

    // Sends the request of `page`; each entry of the answer's list goes to `addEntry`.
    void loadEntries(const fnd::Promise<fnd::Json>& request);
    virtual void addEntry(const fnd::Json& entry);
    // The row's record (an empty one past the end).
    QVUserTalkModel modelAt(const ui::IndexPath& indexPath) const;

private:
    std::vector<QVUserTalkModel> talkArray_;
};
