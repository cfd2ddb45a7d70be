// The page's script world, written over the engine's native calls (ScriptEngine.cpp's table of
// natives, reached as `qv`): document, elements, events, window, location, history, navigator,
// timers and Image. The file is one function expression taking (global, native) and returning
// the function the engine calls back with ("timer", id), ("image", token, loaded), ("ready"),
// ("load") and ("click", element id). The build embeds it into the program
// (platform/ui/CMakeLists.txt); DomPrelude.h gives it to the engine.
(function (global, qv) {
'use strict';
var LINK_CLICKED = 0, OTHER = 5;
var wrappers = {}, timers = {}, images = {}, imageCount = 0;

function report(error) {
  if (qv.stopped()) throw error;
  qv.report(String(error));
}

// ---- Events ----
function Event(type) {
  this.type = type || '';
  this.bubbles = false;
  this.cancelable = false;
  this.defaultPrevented = false;
  this.target = null;
  this.currentTarget = null;
  this.stopped = false;
}
Event.prototype.initEvent = function (type, bubbles, cancelable) {
  this.type = String(type);
  this.bubbles = !!bubbles;
  this.cancelable = !!cancelable;
};
Event.prototype.preventDefault = function () { this.defaultPrevented = true; };
Event.prototype.stopPropagation = function () { this.stopped = true; };

var targetMethods = {
  addEventListener: function (type, listener) {
    if (!listener) return;
    var all = this.__listeners || (Object.defineProperty(this, '__listeners', { value: {} }), this.__listeners);
    var list = all[type] || (all[type] = []);
    if (list.indexOf(listener) < 0) list.push(listener);
  },
  removeEventListener: function (type, listener) {
    var list = this.__listeners && this.__listeners[type];
    if (!list) return;
    var at = list.indexOf(listener);
    if (at >= 0) list.splice(at, 1);
  },
  dispatchEvent: function (event) {
    event.target = this;
    var path = [this];
    if (event.bubbles) {
      for (var up = this.parentNode; up; up = up.parentNode) path.push(up);
      if (path[path.length - 1] === document) path.push(global);
    }
    for (var i = 0; i < path.length && !event.stopped; i++) fire(path[i], event);
    return !event.defaultPrevented;
  }
};

function fire(target, event) {
  event.currentTarget = target;
  var list = target.__listeners && target.__listeners[event.type];
  if (list) {
    list = list.slice();
    for (var i = 0; i < list.length; i++) {
      try {
        if (typeof list[i] === 'function') list[i].call(target, event); else list[i].handleEvent(event);
      } catch (e) { report(e); }
    }
  }
  var handler = target['on' + event.type];
  if (typeof handler === 'function') {
    try { if (handler.call(target, event) === false) event.preventDefault(); } catch (e) { report(e); }
  }
}

function addTargetMethods(object) {
  for (var name in targetMethods) Object.defineProperty(object, name, { value: targetMethods[name], writable: true, configurable: true });
}

// ---- Elements ----
function Element(id) { Object.defineProperty(this, '__id', { value: id }); }
addTargetMethods(Element.prototype);

function wrap(id) {
  if (id === null || id === undefined) return null;
  return wrappers[id] || (wrappers[id] = new Element(id));
}
// The elements under `scope` (null: the document) matching `selector`; a selector the page may
// not have matched (too many combinators or pseudo-class arguments, or one argument inside another) or whose matching ran past its budget throws.
function selectAll(scope, selector) {
  var ids = qv.select(scope, selector);
  if (ids === null) throw new SyntaxError('querySelectorAll: the selector has too many combinators or arguments');
  if (ids === false) throw new RangeError('querySelectorAll: the selector takes too long to match');
  return ids;
}
function wrapAll(ids, except) {
  var out = [];
  for (var i = 0; i < ids.length; i++) if (ids[i] !== except) out.push(wrap(ids[i]));
  return out;
}
function property(name, get, set) {
  Object.defineProperty(Element.prototype, name, { get: get, set: set || function () {}, configurable: true });
}
function attributeProperty(name, attribute) {
  property(name, function () { var v = qv.getAttribute(this.__id, attribute); return v === null ? '' : v; },
           function (v) { this.setAttribute(attribute, v); });
}
function isScript(element) { return qv.tag(element.__id) === 'SCRIPT'; }
function text(v) { return v === null || v === undefined ? '' : String(v); }
// The page's scripts store at most so many bytes (PageDom.h): a call past it throws.
function stored(done, call) { if (!done) throw new RangeError(call + ': more than the page may store'); }

property('tagName', function () { return qv.tag(this.__id); });
property('nodeName', function () { return qv.tag(this.__id); });
property('localName', function () { return qv.tag(this.__id).toLowerCase(); });
property('nodeType', function () { return 1; });
property('ownerDocument', function () { return document; });
property('parentNode', function () {
  var up = qv.parent(this.__id);
  if (up === null) return this.__id === qv.root() ? document : null;
  return wrap(up);
});
property('parentElement', function () { return wrap(qv.parent(this.__id)); });
property('children', function () { return wrapAll(qv.children(this.__id)); });
property('childNodes', function () { return wrapAll(qv.children(this.__id)); });
property('firstChild', function () { var c = qv.children(this.__id); return c.length ? wrap(c[0]) : null; });
property('lastChild', function () { var c = qv.children(this.__id); return c.length ? wrap(c[c.length - 1]) : null; });
attributeProperty('id', 'id');
attributeProperty('className', 'class');
attributeProperty('type', 'type');
attributeProperty('name', 'name');
attributeProperty('value', 'value');
attributeProperty('alt', 'alt');
attributeProperty('title', 'title');
property('innerHTML', function () { return isScript(this) ? text(this.__text) : qv.innerHTML(this.__id); },
         function (v) {
           if (isScript(this)) this.__text = text(v);
           else if (!qv.setInnerHTML(this.__id, text(v))) throw new RangeError('innerHTML: more than the page may add');
         });
function textGet() { return isScript(this) ? text(this.__text) : qv.textContent(this.__id); }
function textSet(v) { if (isScript(this)) this.__text = text(v); else stored(qv.setTextContent(this.__id, text(v)), 'textContent'); }
property('textContent', textGet, textSet);
property('innerText', textGet, textSet);
property('text', textGet, textSet);
function addressGet(attribute) {
  return function () { var v = qv.getAttribute(this.__id, attribute); return v === null ? '' : qv.resolve(v); };
}
property('src', addressGet('src'), function (v) { this.setAttribute('src', v); });
property('href', addressGet('href'), function (v) { this.setAttribute('href', v); });
property('style', function () {
  if (!this.__style) Object.defineProperty(this, '__style', { value: styleOf(this.__id) });
  return this.__style;
});
function frame(element) { return qv.frame(element.__id); }
function isPageBox(element) { var tag = qv.tag(element.__id); return tag === 'BODY' || tag === 'HTML'; }
property('offsetLeft', function () { return frame(this)[0]; });
property('offsetTop', function () { return frame(this)[1]; });
property('offsetWidth', function () { return frame(this)[2]; });
property('offsetHeight', function () { return frame(this)[3]; });
property('clientWidth', function () { return frame(this)[2]; });
property('clientHeight', function () { return frame(this)[3]; });
property('scrollWidth', function () { return isPageBox(this) ? qv.size()[0] : frame(this)[2]; });
property('scrollHeight', function () { return isPageBox(this) ? qv.size()[1] : frame(this)[3]; });
property('scrollTop', function () { return isPageBox(this) ? qv.scroll()[1] : 0; });
property('scrollLeft', function () { return isPageBox(this) ? qv.scroll()[0] : 0; });
property('paused', function () { return this.__paused !== false; });

var elementMethods = {
  getAttribute: function (name) { return qv.getAttribute(this.__id, String(name)); },
  hasAttribute: function (name) { return qv.getAttribute(this.__id, String(name)) !== null; },
  setAttribute: function (name, value) {
    name = String(name).toLowerCase();
    stored(qv.setAttribute(this.__id, name, text(value)), 'setAttribute');
    if (name === 'src' && qv.tag(this.__id) === 'IFRAME' && qv.inDocument(this.__id)) openFrame(this);
  },
  removeAttribute: function (name) { qv.removeAttribute(this.__id, String(name)); },
  getElementsByTagName: function (tag) { return wrapAll(selectAll(this.__id, String(tag)), this.__id); },
  getElementsByClassName: function (names) { return wrapAll(selectAll(this.__id, classSelector(names)), this.__id); },
  querySelector: function (selector) { return wrapAll(selectAll(this.__id, String(selector)), this.__id)[0] || null; },
  querySelectorAll: function (selector) { return wrapAll(selectAll(this.__id, String(selector)), this.__id); },
  appendChild: function (child) {
    if (!child || child.__id === undefined) throw new TypeError('appendChild: not an element');
    var appended = qv.append(this.__id, child.__id);
    if (appended < 0) throw new RangeError('appendChild: nested too deep');
    if (appended > 0) inserted(child);
    return child;
  },
  insertBefore: function (child, reference) {
    if (reference === null || reference === undefined) return this.appendChild(child);
    if (!child || child.__id === undefined) throw new TypeError('insertBefore: not an element');
    if (reference.__id === undefined || !qv.insertBefore(this.__id, child.__id, reference.__id))
      throw new Error('insertBefore: the reference is not a child');
    inserted(child);
    return child;
  },
  removeChild: function (child) {
    if (!child || !qv.remove(this.__id, child.__id)) throw new Error('removeChild: not a child');
    return child;
  },
  click: function () {
    var event = new Event('click');
    event.initEvent('click', true, true);
    if (this.dispatchEvent(event)) qv.activate(this.__id);
  },
  pause: function () { this.__paused = true; qv.videoPaused(true); },
  play: function () { this.__paused = false; qv.videoPaused(false); },
  load: function () {},
  focus: function () {},
  blur: function () {}
};
for (var method in elementMethods) Object.defineProperty(Element.prototype, method, { value: elementMethods[method], writable: true, configurable: true });

function classSelector(names) {
  return String(names).split(/\s+/).filter(function (n) { return n; }).map(function (n) { return '.' + n; }).join('');
}

// An element that enters the document: its scripts run, its frames open.
function inserted(element) {
  if (!qv.inDocument(element.__id)) return;
  var scripts = [element].concat(element.getElementsByTagName('script')).filter(isScript);
  for (var i = 0; i < scripts.length; i++) {
    if (scripts[i].__ran) continue;
    Object.defineProperty(scripts[i], '__ran', { value: true });
    try { (0, eval)(text(scripts[i].__text)); } catch (e) { report(e); }
  }
  var frames = [element].concat(element.getElementsByTagName('iframe'));
  for (var j = 0; j < frames.length; j++) {
    if (qv.tag(frames[j].__id) === 'IFRAME' && frames[j].getAttribute('src')) openFrame(frames[j]);
  }
}
function openFrame(frame) { qv.navigate(qv.resolve(frame.getAttribute('src')), OTHER, false); }

// ---- Style ----
function cssName(name) {
  if (name === 'cssFloat') return 'float';
  var css = name.replace(/[A-Z]/g, function (c) { return '-' + c.toLowerCase(); });
  return /^(webkit|moz|ms)-/.test(css) ? '-' + css : css;
}
function styleOf(id) {
  var methods = {
    setProperty: function (name, value) { stored(qv.setStyle(id, String(name), text(value)), 'style'); },
    getPropertyValue: function (name) { return qv.style(id, String(name)); },
    removeProperty: function (name) { qv.setStyle(id, String(name), ''); }
  };
  return new Proxy({}, {
    get: function (target, key) {
      if (typeof key !== 'string') return undefined;
      if (methods[key]) return methods[key];
      if (key === 'cssText') return text(qv.getAttribute(id, 'style'));
      return qv.style(id, cssName(key));
    },
    set: function (target, key, value) {
      if (key === 'cssText') stored(qv.setAttribute(id, 'style', text(value)), 'style');
      else stored(qv.setStyle(id, cssName(String(key)), text(value)), 'style');
      return true;
    }
  });
}

// ---- Document ----
var document = {};
addTargetMethods(document);
var documentProperties = {
  nodeType: function () { return 9; },
  documentElement: function () { return wrap(qv.root()); },
  body: function () { return wrap(qv.first('body')); },
  head: function () { return wrap(qv.first('head')); },
  title: function () { return qv.title(); },
  parentNode: function () { return null; },
  location: function () { return location; },
  defaultView: function () { return global; }
};
for (var key in documentProperties) Object.defineProperty(document, key, { get: documentProperties[key] });
document.readyState = 'loading';
document.cookie = '';
document.getElementById = function (id) {
  var all = selectAll(null, '*');
  for (var i = 0; i < all.length; i++) if (qv.getAttribute(all[i], 'id') === String(id)) return wrap(all[i]);
  return null;
};
document.getElementsByTagName = function (tag) { return wrapAll(selectAll(null, String(tag))); };
document.getElementsByClassName = function (names) { return wrapAll(selectAll(null, classSelector(names))); };
document.querySelector = function (selector) { return wrapAll(selectAll(null, String(selector)))[0] || null; };
document.querySelectorAll = function (selector) { return wrapAll(selectAll(null, String(selector))); };
document.createElement = function (tag) {
  var id = qv.create(String(tag));
  if (id === null) throw new RangeError('createElement: the page made too many elements');
  return wrap(id);
};
document.createEvent = function () { return new Event(''); };
document.elementFromPoint = function (x, y) { return wrap(qv.elementAt(Number(x), Number(y))); };

// ---- Window ----
function go(address) { qv.navigate(qv.resolve(text(address)), OTHER, true); }
var location = {};
Object.defineProperty(location, 'href', { get: function () { return qv.resolve(''); }, set: go, enumerable: true });
location.assign = go;
location.replace = go;
location.reload = function () { qv.historyGo(0); };
location.toString = function () { return qv.resolve(''); };
var history = {
  go: function (steps) { qv.historyGo(Number(steps) || 0); },
  back: function () { qv.historyGo(-1); },
  forward: function () { qv.historyGo(1); }
};
var navigator = {};
Object.defineProperty(navigator, 'userAgent', { get: function () { return qv.userAgent(); }, enumerable: true });
navigator.language = 'zh-CN';
navigator.platform = 'iPhone';

function addTimer(callback, delay, args, repeats) {
  var call = typeof callback === 'function' ? callback : function () { (0, eval)(text(callback)); };
  var id = qv.setTimer(Number(delay) || 0, repeats);
  timers[id] = { call: call, args: args, repeats: repeats };
  return id;
}
function removeTimer(id) {
  if (timers[id]) { delete timers[id]; qv.clearTimer(id); }
}

function Image(width, height) {
  if (width !== undefined) this.width = width;
  if (height !== undefined) this.height = height;
  this.complete = false;
}
addTargetMethods(Image.prototype);
Object.defineProperty(Image.prototype, 'src', {
  get: function () { return this.__src || ''; },
  set: function (value) {
    var address = qv.resolve(text(value));
    Object.defineProperty(this, '__src', { value: address, writable: true, configurable: true });
    this.complete = false;
    var token = ++imageCount;
    images[token] = this;
    qv.loadImage(address, token);
  }
});

var windowValues = {
  window: global, self: global, top: global, parent: global, document: document, navigator: navigator,
  history: history, Image: Image, Event: Event,
  setTimeout: function (f, delay) { return addTimer(f, delay, Array.prototype.slice.call(arguments, 2), false); },
  setInterval: function (f, delay) { return addTimer(f, delay, Array.prototype.slice.call(arguments, 2), true); },
  clearTimeout: removeTimer,
  clearInterval: removeTimer,
  alert: function () {},
  console: { log: function () {}, warn: function () {}, error: function () {}, info: function () {} },
  scrollTo: function () {},
  getComputedStyle: function (element) { return element.style; }
};
for (var name in windowValues) global[name] = windowValues[name];
Object.defineProperty(global, 'location', { get: function () { return location; }, set: go, configurable: true });
Object.defineProperty(global, 'scrollX', { get: function () { return qv.scroll()[0]; }, configurable: true });
Object.defineProperty(global, 'scrollY', { get: function () { return qv.scroll()[1]; }, configurable: true });
Object.defineProperty(global, 'innerWidth', { get: function () { return qv.viewport()[0]; }, configurable: true });
Object.defineProperty(global, 'innerHeight', { get: function () { return qv.viewport()[1]; }, configurable: true });
addTargetMethods(global);

// ---- What the engine calls ----
return function (kind, id, loaded) {
  if (kind === 'timer') {
    var timer = timers[id];
    if (!timer) return;
    if (!timer.repeats) delete timers[id];
    timer.call.apply(global, timer.args);
  } else if (kind === 'image') {
    var image = images[id];
    delete images[id];
    if (!image) return;
    image.complete = true;
    var event = new Event(loaded ? 'load' : 'error');
    event.target = image;
    fire(image, event);
  } else if (kind === 'ready') {
    document.readyState = 'interactive';
    var ready = new Event('DOMContentLoaded');
    ready.initEvent('DOMContentLoaded', true, false);
    document.dispatchEvent(ready);
  } else if (kind === 'load') {
    document.readyState = 'complete';
    var load = new Event('load');
    load.target = document;
    fire(global, load);
  } else if (kind === 'click') {
    var click = new Event('click');
    click.initEvent('click', true, true);
    return wrap(id).dispatchEvent(click);
  }
  return undefined;
};
})
