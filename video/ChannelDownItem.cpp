#include "video/ChannelDownItem.h"

#include "video/VideoTitleMarkup.h"

void ChannelDownItem::setItemTitle(const std::string& title) { itemTitle = cleanVideoTitleMarkup(title); }
