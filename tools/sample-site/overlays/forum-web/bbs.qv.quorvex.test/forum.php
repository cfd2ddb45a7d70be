<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>看台论坛</title>
<style>
body { margin: 0; font-family: sans-serif; background: #f2f2f2; }
.z { display: block; padding: 8px 12px; color: #2192ff; }
h2 { margin: 0; padding: 10px 12px; background: #2192ff; color: #fff; font-size: 18px; }
.group { margin: 10px 0 0; padding: 6px 12px; color: #666; font-size: 14px; }
.board { display: block; padding: 12px; background: #fff; border-bottom: 1px solid #e5e5e5; color: #333; }
</style>
</head>
<body>
<a class="z" href="/forum.php?mobile=2">返回首页</a>
<h2>看台论坛</h2>
<div class="group">篮球</div>
<a class="board" href="/forumdisplay-12.html">篮球讨论区 · 主题 25</a>
<div class="group">足球</div>
<a class="board" href="/forumdisplay-12.html">足球讨论区 · 主题 3</a>
</body>
</html>
