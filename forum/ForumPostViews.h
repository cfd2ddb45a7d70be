#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class ImageView;
class Label;
class MarkupLabel;
}  // namespace ui

// What the reply cell and the quoted-post view share: the post text's markup label, its height,
// the routing of its links and the picture thumbnails.
namespace forum_post_views {

// A markup label for post text: clear background, "#999999" text at night. It shows the forum's
// picture copies and loads no picture from the network itself (a post's addresses are fetched
// into copies, a limited number of them, or not at all).
std::shared_ptr<ui::MarkupLabel> contentLabel();
// The author's name: system font 16 in the forum's blue, clear, flexible width.
std::shared_ptr<ui::Label> nameLabel();
// The relative time: system font 14, left-aligned, light grey, clear.
std::shared_ptr<ui::Label> timeLabel();
// The height of a message's text laid out at `width` - 16 (one measuring label, main thread,
// which starts no downloads and keeps the sizes of the copies it read, not their pixels),
// kept per message and width.
double textHeight(const std::string& message, double width);
// Drops the kept heights (the fonts or the text measurer changed; tests).
void forgetMeasuredHeights();
// Drops the kept heights of the messages that name `text` (a picture copy just written).
void forgetMeasuredHeightsNaming(const std::string& text);
// Rows x (width - 32) / 3 + rows x 8, three pictures to a row.
double thumbnailsHeight(std::size_t count, double width);
// Whether a link from a post may be opened: an http(s) address whose host is neither this
// machine nor a private network (a post's file: or loopback links open nothing).
bool opensFromPost(const std::string& url);
// The tapped link without its double quotation marks goes to the router from the first page of
// the root navigation stack, when it opensFromPost.
void routeLink(const std::string& url);
// One thumbnail per address (clipping, aspect fill, tag = the index of its first occurrence,
// placeholder "placehold1", taking touches), loaded as `loadFadingPicture` does. `tapped` hears
// the tapped view.
std::vector<std::shared_ptr<ui::ImageView>> thumbnails(const std::vector<std::string>& urls,
                                                       std::function<void(const std::shared_ptr<ui::ImageView>&)> tapped);
// The relative time of a dateline ("yyyy-MM-dd HH:mm", then the forum's words); empty for none.
std::string relativeTime(const std::string& dateline);

}  // namespace forum_post_views
