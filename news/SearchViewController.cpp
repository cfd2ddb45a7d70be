#include "news/SearchViewController.h"

void SearchViewController::viewDidLoad() {
    titleUMeng = "搜索";
    BaseViewController::viewDidLoad();
    switch (viewType_) {
        case 0: setTitle("视频频道搜索"); break;
        case 1: setTitle("新闻频道搜索"); break;
        case 2: setTitle("直播频道搜索"); break;
        default: break;
    }
}
