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
  }
]
