/* The site's small element helper: $(selector or element) wraps the elements, $(function) runs
   it once the page is ready. */
(function (window, document) {
  'use strict';

  function Elements(list) {
    this.list = list;
  }
  Elements.prototype.each = function (callback) {
    for (var i = 0; i < this.list.length; i++) callback.call(this.list[i], i, this.list[i]);
    return this;
  };
  Elements.prototype.css = function (name, value) {
    return this.each(function () { this.style.setProperty(name, value); });
  };
  Elements.prototype.hide = function () {
    return this.css('display', 'none');
  };

  var ready = document.readyState !== 'loading';
  var waiting = [];
  document.addEventListener('DOMContentLoaded', function () {
    ready = true;
    for (var i = 0; i < waiting.length; i++) waiting[i]();
    waiting = [];
  }, false);

  window.$ = function (what) {
    if (typeof what === 'function') {
      if (ready) what(); else waiting.push(what);
      return undefined;
    }
    if (typeof what === 'string') return new Elements(document.querySelectorAll(what));
    return new Elements(what ? [what] : []);
  };
})(window, document);
