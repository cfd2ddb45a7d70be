/* The news body's page script: a small element helper ($), the ready hook, the two bridge
   objects the app listens to, and the picture loader the body's start scripts call. */
(function (window, document) {
  'use strict';

  function Elements(list) {
    this.list = list;
  }
  Elements.prototype.each = function (callback) {
    for (var i = 0; i < this.list.length; i++) callback.call(this.list[i], i, this.list[i]);
    return this;
  };
  Elements.prototype.click = function (handler) {
    return this.each(function () { this.addEventListener('click', handler, false); });
  };
  Elements.prototype.attr = function (name) {
    return this.list.length ? this.list[0].getAttribute(name) : undefined;
  };
  Elements.prototype.css = function (name, value) {
    return this.each(function () { this.style.setProperty(name, value); });
  };
  Elements.prototype.hide = function () {
    return this.css('display', 'none');
  };

  var readyCallbacks = [];
  var isReady = false;
  function ready() {
    if (isReady) return;
    isReady = true;
    for (var i = 0; i < readyCallbacks.length; i++) readyCallbacks[i]();
    readyCallbacks = [];
  }
  document.addEventListener('DOMContentLoaded', ready, false);

  // $(function) runs it once the page is ready; $(selector or element) wraps the elements.
  function $(what) {
    if (typeof what === 'function') {
      if (isReady) what(); else readyCallbacks.push(what);
      return undefined;
    }
    if (typeof what === 'string') return new Elements(document.querySelectorAll(what));
    return new Elements(what ? [what] : []);
  }

  // A bridge call is a navigation the app intercepts: qvbridge://call/<handler>?data=<JSON>.
  function makeBridge() {
    return {
      callHandler: function (name, data) {
        var frame = document.createElement('iframe');
        frame.style.display = 'none';
        frame.src = 'qvbridge://call/' + encodeURIComponent(name) + '?data=' +
                    encodeURIComponent(JSON.stringify(data || {}));
        document.documentElement.appendChild(frame);
        setTimeout(function () { frame.parentNode.removeChild(frame); }, 0);
      }
    };
  }

  function announce(name) {
    window[name] = makeBridge();
    var event = document.createEvent('Events');
    event.initEvent(name + 'Ready', false, false);
    document.dispatchEvent(event);
  }

  // Loads one picture address and hands it to the callback once it arrived.
  function loadImage(src, callback) {
    if (!src) return;
    var loader = new Image();
    loader.onload = function () { callback(src); };
    loader.src = src;
  }

  function showLoaded(src, handler) {
    var pictures = document.querySelectorAll('img[data-src]');
    for (var i = 0; i < pictures.length; i++) {
      if (pictures[i].getAttribute('data-src') === src) pictures[i].src = src;
    }
    if (window.QVBridge) window.QVBridge.callHandler(handler, {foo: src});
  }

  window.$ = $;
  window.loadImage = loadImage;
  window.imgLoaded = function (src) { showLoaded(src, 'imageFinish'); };
  window.imgFinished = function (src) { showLoaded(src, 'imageFinish'); };
  $(function () {
    announce('QVImageBridge');
    announce('QVBridge');
  });
})(window, document);
