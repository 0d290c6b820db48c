// web.js: the page's side of the browser backend, run before the program starts.
//
// It keeps the program's sets in the browser's storage, one record a set,
// shows the frames the program presents, hands key and pointer events to the program's queue (which says
// at once whether a key is the program's), types the key bar's keys, wakes
// the program's waits, keeps the canvas at 4:3 in the tab, opens a set from the user's computer and
// downloads each set the program writes. Nothing here knows the program's
// keys: the translation (keys.cpp) says which keys the program keeps, from
// the chords that the program's entry hands web_start.

Module.canvas = document.getElementById('screen');
Module.webFrames = 0;     // frames shown on the canvas
Module.webFirstFrameMs = 0;  // performance.now() at the first frame
Module.webIdle = false;   // the program waits for ever and nothing is queued
Module.webIdleSince = 0;  // performance.now() when it last began to
Module.webEnded = false;  // the program has left mode 13h
Module.webUnsaved = false;  // the open set has changes not yet saved (set by the program)
Module.noExitRuntime = true;

var webWakeUp = null;     // resumes the suspended wait
var webTimer = 0;         // the wait's own timer, 0 when it has none
var webEventsWake = 0;    // the wait ends on a page event too

Module.webSetsDir = '';   // the program's sets directory, which the storage fills

// ---- The sets in the browser's storage ---------------------------------------
//
// Each set is one record of the IndexedDB store "sets" ({ name, data, stamp },
// the stamp a time in ms that grows with each save of that name). A save puts
// its one record and tells the other tabs (BroadcastChannel), which write it
// into their sets directory at once, as a file with a new time; a tab that comes back
// into view reads the store again for what it missed.

var webStore = null;      // the open database, null without one
var webStoreRefused = webWhy(null);  // why there is no database, while webStore is null
var webStamps = {};       // name -> stamp of the version in the sets directory
var webChannel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('marrowby.sets') : null;

function webRequest(r) {
  return new Promise(function (resolve, reject) {
    r.onsuccess = function () { resolve(r.result); };
    r.onerror = function () { reject(r.error); };
  });
}

// Opens the store; a new one takes in the sets of the earlier whole-folder store.
// A browser that refuses it (some private modes) leaves webStore null and says why in webStoreRefused.
function webStoreOpen() {
  var fresh = false;
  return new Promise(function (resolve) {
    var open = indexedDB.open('marrowby', 1);
    open.onupgradeneeded = function () {
      fresh = true;
      open.result.createObjectStore('sets', { keyPath: 'name' });
    };
    resolve(webRequest(open));
  }).then(function (db) {
    webStore = db;
    return fresh ? webImportFolder() : null;
  }, function (e) {
    webStoreRefused = webWhy(e);
    throw e;
  });
}

// The sets of the earlier store (an IndexedDB "/sets" of whole-folder copies), as records.
function webImportFolder() {
  return webRequest(indexedDB.open(Module.webSetsDir)).then(function (old) {
    if (!old.objectStoreNames.contains('FILE_DATA')) return old.close();
    var store = old.transaction('FILE_DATA').objectStore('FILE_DATA');
    return Promise.all([webRequest(store.getAllKeys()), webRequest(store.getAll())]).then(function (r) {
      old.close();
      r[0].forEach(function (path, i) {
        var e = r[1][i], name = String(path).slice(Module.webSetsDir.length + 1);
        if (e.contents && name && name.indexOf('/') < 0)
          webPut({ name: name, data: new Uint8Array(e.contents), stamp: Number(e.timestamp) || 1 });
      });
    });
  }).catch(function () {});
}

// Puts one record; resolves to '' once it is stored, else to why it was not (webWhy).
function webPut(record) {
  if (!webStore) return Promise.resolve(webStoreRefused);
  return new Promise(function (resolve) {
    var t = webStore.transaction('sets', 'readwrite');
    t.objectStore('sets').put(record);
    t.oncomplete = function () { resolve(''); };
    t.onabort = function () { resolve(webWhy(t.error)); };
  }).catch(webWhy);
}

// Why the storage did not take a set, as the notice says it.
function webWhy(error) {
  if (error && error.name === 'QuotaExceededError') return 'the browser\'s storage for this page is full';
  return 'this browser does not let the page keep sets' + (error && error.name ? ' (' + error.name + ')' : '');
}

// Writes a stored version of a set into the sets directory when it is newer than the one there.
function webTake(record) {
  if (record.stamp <= (webStamps[record.name] || 0)) return;
  var path = Module.webSetsDir + '/' + record.name;
  try { FS.unlink(path); } catch (e) { /* a set this tab has not seen */ }
  FS.writeFile(path, record.data);
  webStamps[record.name] = record.stamp;
  if (Module._web_files_taken) webCall('web_files_taken', path);
}

// Every stored set that is newer than this tab's.
function webTakeStored() {
  if (!webStore) return Promise.resolve();
  return webRequest(webStore.transaction('sets').objectStore('sets').getAll()).then(function (all) {
    all.forEach(webTake);
  });
}

// Stores the set the program wrote at `path` and tells the other tabs; the
// notice says so when the storage does not take it (the download holds it).
function webStoreSaved(path, name) {
  var record = { name: name, data: FS.readFile(path), stamp: Math.max(Date.now(), (webStamps[name] || 0) + 1) };
  webStamps[name] = record.stamp;
  if (webChannel) webChannel.postMessage(record);
  return webPut(record).then(function (why) {
    if (why) webNotify(name, name + ' was not kept in this browser: ' + why + '. The downloaded file ' + name +
                       ' holds the set; keep it, and open it here again with \u201cOpen a set\u201d.');
    else if (webNotice.name === name) webNotify('', '');
  });
}

// ---- The page's notice -------------------------------------------------------

var webNotice = { name: '' };  // the set the notice is about, '' while none is shown

// Shows `text` about the set `name` above the canvas until the user closes it
// or a later store of that set succeeds; an empty text takes it away.
function webNotify(name, text) {
  var box = document.getElementById('notice');
  webNotice.name = text ? name : '';
  box.querySelector('p').textContent = text;
  box.hidden = !text;
}

if (webChannel) webChannel.onmessage = function (e) { webTake(e.data); };
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'visible') webTakeStored();
});

// A name as a set's file: as given, with only the characters that a file
// name cannot hold (on the user's computer too) replaced.
function webFileName(name) {
  var clean = String(name).replace(/[\u0000-\u001f\u007f\/\\:*?"<>|]/g, '_').trim();
  return clean === '.' || clean === '..' ? '' : clean;
}

// ---- The program's calls ---------------------------------------------------

// Makes the program's sets directory and resolves once the stored sets are in it.
Module.webMount = function (dir) {
  Module.webSetsDir = dir;
  FS.mkdir(dir);
  return webStoreOpen().then(webTakeStored).catch(function (e) { console.warn('no stored sets:', e); });
};

// Shows a frame of w x h RGBA pixels; a frame of another size than the
// layout's is scaled again to it (web_set_canvas calls back here).
Module.webShow = function (rgba, w, h, blanked) {
  if (w !== webBox.w || h !== webBox.h) return Module._web_set_canvas(webBox.w, webBox.h);
  if (!Module.webFrames) Module.webFirstFrameMs = performance.now();
  var canvas = Module.canvas, ctx = canvas.getContext('2d');
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
  if (blanked) {
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, w, h);
  } else {
    ctx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h), 0, 0);
  }
  Module.webFrames++;
};

// The program's title for what is open (the set's name, a mark while it is
// unsaved); while there are changes the browser asks before the page goes.
Module.webTitle = function (text, unsaved) {
  document.title = text;
  if (unsaved === Module.webUnsaved) return;
  Module.webUnsaved = unsaved;
  if (unsaved) window.addEventListener('beforeunload', webAskToLeave);
  else window.removeEventListener('beforeunload', webAskToLeave);
};

function webAskToLeave(e) {
  e.preventDefault();
  e.returnValue = '';
}

// Whether the page's only pointer is a finger (no pointer that hovers): then
// the program draws no cursor until a mouse comes.
Module.webTouchOnly = function () {
  return matchMedia('(hover: none) and (pointer: coarse)').matches ? 1 : 0;
};

Module.webSetMode = function (mode) {
  Module.webEnded = mode !== 0x13;
  document.body.classList.toggle('ended', Module.webEnded);
  if (Module.webEnded) document.querySelector('#ended a').focus();
};

Module.webWait = function (ms, events) {
  Module.webIdle = ms < 0 && events;
  if (Module.webIdle) Module.webIdleSince = performance.now();
  return new Promise(function (resolve) {
    webEventsWake = events;
    webWakeUp = resolve;
    if (ms >= 0) webTimer = setTimeout(webWake, ms);
    if (events && webPending.length) Promise.resolve().then(webTypeNext);
  });
};

function webWake() {
  if (!webWakeUp) return;
  var resume = webWakeUp;
  webWakeUp = null;
  if (webTimer) clearTimeout(webTimer);
  webTimer = 0;
  Module.webIdle = false;
  resume();
}

// The set to open: named in the address (?set=NAME), else the last one used.
Module.webStartName = function () {
  var asked = new URLSearchParams(location.search).get('set');
  return webFileName(asked || webLastSet());
};

// The name of the last set used, '' where the browser keeps none.
function webLastSet() {
  try {
    return localStorage.getItem('marrowby.set') || '';
  } catch (e) {
    return '';  // the browser refuses the page its storage
  }
}

// Remembers `name` as the last set used, where the browser lets the page.
function webRememberSet(name) {
  try {
    localStorage.setItem('marrowby.set', name);
  } catch (e) { /* refused or full: the next start opens the sample */ }
}

Module.webSaved = function (path) {
  var name = path.slice(path.lastIndexOf('/') + 1);
  webRememberSet(name);
  Module.webStoring = webStoreSaved(path, name);
  var url = URL.createObjectURL(new Blob([FS.readFile(path)], { type: 'application/octet-stream' }));
  var a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
};

// ---- Page events -----------------------------------------------------------

// Calls the program's function `name` with its text arguments on the C
// stack. Not through ccall, which answers with a promise while the program
// is suspended in a wait.
function webCall(name) {
  var top = stackSave(), args = [];
  for (var i = 1; i < arguments.length; i++) {
    var a = arguments[i];
    if (typeof a === 'string') {
      var n = lengthBytesUTF8(a) + 1, p = stackAlloc(n);
      stringToUTF8(a, p, n);
      a = p;
    }
    args.push(a);
  }
  var result = Module['_' + name].apply(null, args);
  stackRestore(top);
  return result;
}

function webPostKey(down, code, key, mods) { return webCall('web_post_key', down, code, key, mods); }

function webMods(e) {
  return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) |
         (e.getModifierState && e.getModifierState('NumLock') ? 16 : 0);
}

function webKey(e, down) {
  if (Module.webEnded || e.target.tagName === 'INPUT' || e.target.tagName === 'BUTTON' || e.target.tagName === 'A') return;
  if (down && e.isTrusted) webStarted('typed');
  var claim = webPostKey(down ? 1 : 0, e.code, e.key, webMods(e));
  if (claim) e.preventDefault();
  if (webEventsWake) webWake();
}

// The user's first key or tap: the start hint goes; `how` marks the body
// ("typed": a keyboard is there, so a wide screen needs no key bar).
function webStarted(how) {
  document.body.classList.add('started');
  if (how) document.body.classList.add(how);
}

// The pointer over the canvas, a finger as a mouse with its left button,
// but with no cursor drawn; a second finger is no second pointer.
function webPointer(e) {
  if (Module.webEnded || !e.isPrimary) return;
  var box = Module.canvas.getBoundingClientRect();
  if (e.type === 'pointerdown') {
    webStarted(e.pointerType === 'touch' ? 'touched' : '');
    Module.canvas.setPointerCapture(e.pointerId);
  }
  if (e.type === 'pointerup' && !e.buttons) Module.canvas.releasePointerCapture(e.pointerId);
  var buttons = e.type === 'pointercancel' ? 0 : e.buttons;
  Module._web_post_pointer(buttons, e.clientX - box.left, e.clientY - box.top, box.width, box.height,
                           e.pointerType === 'touch' ? 1 : 0);
  e.preventDefault();
  if (webEventsWake) webWake();
}

// The key of KeyboardEvent.code that types `ch` on a PC board, '' for one it has none for.
function webCodeOf(ch) {
  if (/^[a-z]$/i.test(ch)) return 'Key' + ch.toUpperCase();
  if (/^[0-9]$/.test(ch)) return 'Digit' + ch;
  return { ' ': 'Space', '.': 'Period', '-': 'Minus', '_': 'Minus' }[ch] || '';
}

var webPending = [];  // keys of the phone's keyboard not yet typed, [code, key, mods] each

// Queues a key of the phone's keyboard; it is typed when the program next
// waits for a key, one key a wait, as a typist's keys come (a whole word
// arrives at once, and the program may clear keys typed ahead).
function webTypeLater(code, key, mods) {
  webPending.push([code, key, mods]);
  if (webWakeUp && webEventsWake) webTypeNext();
}

function webTypeNext() {
  var k = webPending.shift();
  if (k) webTypeKey(k[0], k[1], k[2]);
}

var webField = '';  // what the hidden field held at its last input, all of it typed

// What the phone's keyboard changed in the hidden field, typed to the program:
// a Backspace for each character taken away, then each one added (a phone's
// keyboard sends no key codes of its own for text, and may put in or
// correct a whole word at once).
function webTypedInput(e) {
  var now = e.target.value, same = 0;
  while (same < webField.length && same < now.length && webField[same] === now[same]) same++;
  for (var i = webField.length; i > same; i--) webTypeLater('Backspace', 'Backspace', 0);
  Array.from(now.slice(same)).forEach(function (ch) {
    webTypeLater(webCodeOf(ch), ch, /[A-Z_]/.test(ch) ? 1 : 0);
  });
  webField = now;
}

// Enter and Esc of the phone's keyboard, typed; either puts the keyboard away.
function webTypedKey(e) {
  if (e.key !== 'Enter' && e.key !== 'Escape') return;
  e.preventDefault();
  webTypeLater(e.key, e.key, 0);
  e.target.blur();
  Module.canvas.focus();
}

// Brings up the phone's keyboard: the hidden field, empty, takes the focus.
function webShowKeyboard() {
  var field = document.getElementById('typed');
  webStarted('');
  field.value = webField = '';
  field.focus();
}

// Types one key for the key bar's buttons: a press and its release.
function webTypeKey(code, key, mods) {
  webPostKey(1, code, key, mods);
  webPostKey(0, code, key, mods);
  if (webEventsWake) webWake();
}

var webBox = { w: 320, h: 200 };  // the canvas's size in device pixels

// The canvas: the largest 4:3 box of whole CSS pixels that the area leaves
// (at least 4 x 3), in its middle; its backing store takes every device
// pixel of it, and the program scales each frame evenly to that.
function webLayout() {
  var area = document.getElementById('area').getBoundingClientRect(), canvas = Module.canvas;
  var dpr = window.devicePixelRatio || 1, w = Math.floor(area.width), h = Math.floor(area.height);
  var k = Math.max(1, Math.min(Math.floor(w / 4), Math.floor(h / 3)));
  canvas.style.width = 4 * k + 'px';
  canvas.style.height = 3 * k + 'px';
  canvas.style.left = Math.max(0, Math.floor((w - 4 * k) / 2)) + 'px';
  canvas.style.top = Math.max(0, Math.floor((h - 3 * k) / 2)) + 'px';
  var box = { w: Math.round(4 * k * dpr), h: Math.round(3 * k * dpr) };
  if (box.w === webBox.w && box.h === webBox.h) return;
  webBox = box;
  if (Module._web_set_canvas && Module.webFrames) Module._web_set_canvas(box.w, box.h);
}

// Puts a set from the user's computer into the storage and starts again with it.
function webOpenFile(file) {
  var name = webFileName(file.name) || 'opened.ico';
  file.arrayBuffer().then(function (data) {
    var record = { name: name, data: new Uint8Array(data), stamp: Math.max(Date.now(), (webStamps[name] || 0) + 1) };
    webTake(record);
    if (webChannel) webChannel.postMessage(record);
    webRememberSet(name);
    return webPut(record);
  }).then(function (why) {
    if (why) webNotify(name, name + ' could not be opened: ' + why + '.');
    else location.search = '?set=' + encodeURIComponent(name);
  });
}

// The worker that keeps the page's files for use offline (not from a file:).
function webKeepOffline() {
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('no offline copy:', e); });
}

function webListen() {
  window.addEventListener('keydown', function (e) { webKey(e, true); });
  window.addEventListener('keyup', function (e) { webKey(e, false); });
  ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'].forEach(function (type) {
    Module.canvas.addEventListener(type, webPointer);
  });
  // No long-press menu, selection or magnifier takes a stroke.
  Module.canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  Module.canvas.addEventListener('touchstart', function (e) { e.preventDefault(); }, { passive: false });
  new ResizeObserver(webLayout).observe(document.getElementById('area'));
  window.addEventListener('resize', webLayout);
  var input = document.getElementById('file');
  document.getElementById('open').addEventListener('click', function () { this.blur(); input.click(); });
  input.addEventListener('change', function () { if (input.files[0]) webOpenFile(input.files[0]); });
  // The key bar, and the start hint, which types a space as the first key would.
  document.querySelectorAll('button[data-code]').forEach(function (b) {
    b.addEventListener('click', function () {
      b.blur();
      webStarted('');
      if (!Module.webEnded) webTypeKey(b.dataset.code, b.dataset.key, Number(b.dataset.mods || 0));
    });
  });
  var typed = document.getElementById('typed');
  typed.addEventListener('input', webTypedInput);
  typed.addEventListener('keydown', webTypedKey);
  document.getElementById('typing').addEventListener('click', webShowKeyboard);
  document.querySelector('#notice button').addEventListener('click', function () {
    webNotify('', '');
    Module.canvas.focus();
  });
  window.addEventListener('dragover', function (e) { e.preventDefault(); });
  window.addEventListener('drop', function (e) {
    e.preventDefault();
    if (e.dataTransfer.files[0]) webOpenFile(e.dataTransfer.files[0]);
  });
  webLayout();
  Module.canvas.focus();
}

webListen();
webKeepOffline();
