{
 "kaiguan": "on",
 "hide": {
  "domains": ["ads.quorvex.test"],
  "names": ["失效信号"]
 },
 "add": [
  {
   "name": "云海官方直播",
   "url": "http://web.qv.quorvex.test/live/official.html",
   "front": true
  }
 ]
}
