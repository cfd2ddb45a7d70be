{
 "type": "link",
 "url": "http://web.qv.quorvex.test/live/official.html",
 "default_type": "link",
 "channel": "appstore"
}
