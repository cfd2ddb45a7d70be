/* The site's small element helper: $(function) runs the function once the page is ready;
   $(selector or element) answers the elements as a list that sets a style on all of them
   (css) or hides them (hide). */
(function (window, document) {
  'use strict';

  var ready = document.readyState !== 'loading';
  var waiting = [];
  document.addEventListener('DOMContentLoaded', function () {
    ready = true;
    while (waiting.length) waiting.shift()();
  }, false);

  window.$ = function (what) {
    if (typeof what === 'function') {
      if (ready) what(); else waiting.push(what);
      return undefined;
    }
    var list = typeof what === 'string' ? document.querySelectorAll(what) : (what ? [what] : []);
    list.css = function (name, value) {
      for (var i = 0; i < list.length; i++) list[i].style.setProperty(name, value);
      return list;
    };
    list.hide = function () { return list.css('display', 'none'); };
    return list;
  };
})(window, document);
