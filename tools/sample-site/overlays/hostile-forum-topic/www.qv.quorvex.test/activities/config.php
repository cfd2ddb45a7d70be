[
  {
    "name": "首页弹窗",
    "enable": true,
    "url": "http://ad.qv.quorvex.test/list/pop-home.htm",
    "content": []
  },
  {
    "name": "首页重要",
    "enable": true,
    "url": "http://ad.qv.quorvex.test/list/home-important.htm",
    "content": []
  },
  {
    "name": "首页全部",
    "enable": true,
    "url": "http://ad.qv.quorvex.test/list/home-all.htm",
    "content": []
  },
  {
    "name": "首页关注",
    "enable": false,
    "url": "http://ad.qv.quorvex.test/list/home-all.htm",
    "content": []
  },
  {
    "name": "首页新闻",
    "enable": false,
    "url": "http://ad.qv.quorvex.test/list/home-news.htm",
    "content": []
  },
  {
    "name": "足球新闻列表",
    "enable": false,
    "url": "http://ad.qv.quorvex.test/list/home-all.htm",
    "content": []
  },
  {
    "name": "商城弹窗",
    "enable": false,
    "url": "http://ad.qv.quorvex.test/list/pop-home.htm",
    "content": []
  },
  {
    "name": "足球新闻内页",
    "enable": true,
    "url": "http://ad.qv.quorvex.test/list/neiye-news.htm",
    "content": []
  },
  {
    "name": "篮球新闻内页",
    "enable": true,
    "url": "http://ad.qv.quorvex.test/list/neiye-news.htm",
    "content": []
  },
  {
    "name": "足球视频内页",
    "enable": true,
    "url": "http://ad.qv.quorvex.test/list/neiye-video.htm",
    "content": []
  },
  {
    "name": "篮球视频内页",
    "enable": false,
    "url": "http://ad.qv.quorvex.test/list/neiye-video.htm",
    "content": []
  },
  {
    "name": "篮球新闻焦点图",
    "enable": true,
    "url": "http://ad.qv.quorvex.test/list/news-nba-focus.htm",
    "content": []
  },
  {
    "name": "足球新闻焦点图",
    "enable": false,
    "url": "http://ad.qv.quorvex.test/list/news-football-focus.htm",
    "content": []
  },
  {
    "name": "篮球新闻列表",
    "enable": true,
    "url": "http://ad.qv.quorvex.test/list/news-nba-list.htm",
    "content": []
  },
  {
    "name": "关注新闻列表",
    "enable": true,
    "url": "http://ad.qv.quorvex.test/list/news-focus-list.htm",
    "content": []
  },
  {
    "name": "篮球视频列表_推荐",
    "enable": true,
    "url": "http://ad.qv.quorvex.test/list/video-0.htm",
    "content": []
  },
  {
    "name": "足球视频列表_推荐",
    "enable": true,
    "url": "http://ad.qv.quorvex.test/list/video-1.htm",
    "content": []
  },
  {
    "name": "篮球视频列表_最新",
    "enable": true,
    "url": "http://ad.qv.quorvex.test/list/video-2.htm",
    "content": []
  },
  {
    "name": "关注视频列表",
    "enable": false,
    "url": "http://ad.qv.quorvex.test/list/video-3.htm",
    "content": []
  },
  {
    "name": "足球视频列表_最新",
    "enable": true,
    "url": "http://ad.qv.quorvex.test/list/video-4.htm",
    "content": []
  },
  {
    "name": "篮球视频列表_录像",
    "enable": true,
    "url": "http://ad.qv.quorvex.test/list/video-5.htm",
    "content": []
  },
  {
    "name": "足球视频列表_录像",
    "enable": true,
    "url": "http://ad.qv.quorvex.test/list/video-6.htm",
    "content": []
  }
]
