// web.js: the page's side of the browser backend, run before the program starts.
//
// It keeps the program's sets in the browser's storage, one record a set,
// shows the frames the program presents, hands key and pointer events to the program's queue (which says
// at once whether a key is the program's), wakes the program's waits, keeps
// the canvas at 4:3 in the tab, opens a set from the user's computer and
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
var webStamps = {};       // name -> stamp of the version in the sets directory
var webChannel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('marrowby.sets') : null;

function webRequest(r) {
  return new Promise(function (resolve, reject) {
    r.onsuccess = function () { resolve(r.result); };
    r.onerror = function () { reject(r.error); };
  });
}

// Opens the store; a new one takes in the sets of the earlier whole-folder store.
function webStoreOpen() {
  var open = indexedDB.open('marrowby', 1), fresh = false;
  open.onupgradeneeded = function () {
    fresh = true;
    open.result.createObjectStore('sets', { keyPath: 'name' });
  };
  return webRequest(open).then(function (db) {
    webStore = db;
    return fresh ? webImportFolder() : null;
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

function webPut(record) {
  if (!webStore) return Promise.resolve();
  var t = webStore.transaction('sets', 'readwrite');
  t.objectStore('sets').put(record);
  return new Promise(function (resolve) { t.oncomplete = t.onerror = t.onabort = resolve; });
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

// Stores the set the program wrote at `path` and tells the other tabs.
function webStoreSaved(path, name) {
  var record = { name: name, data: FS.readFile(path), stamp: Math.max(Date.now(), (webStamps[name] || 0) + 1) };
  webStamps[name] = record.stamp;
  if (webChannel) webChannel.postMessage(record);
  return webPut(record);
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

Module.webShow = function (rgba, blanked) {
  if (!Module.webFrames) Module.webFirstFrameMs = performance.now();
  var ctx = Module.canvas.getContext('2d');
  if (blanked) {
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, 320, 200);
  } else {
    ctx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 256000), 320, 200), 0, 0);
  }
  Module.webFrames++;
};

Module.webSetMode = function (mode) {
  Module.webEnded = mode !== 0x13;
  document.body.classList.toggle('ended', Module.webEnded);
};

Module.webWait = function (ms, events) {
  Module.webIdle = ms < 0 && events;
  if (Module.webIdle) Module.webIdleSince = performance.now();
  return new Promise(function (resolve) {
    webEventsWake = events;
    webWakeUp = resolve;
    if (ms >= 0) webTimer = setTimeout(webWake, ms);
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
  var name = asked || localStorage.getItem('marrowby.set') || '';
  return webFileName(name);
};

Module.webSaved = function (path) {
  var name = path.slice(path.lastIndexOf('/') + 1);
  localStorage.setItem('marrowby.set', name);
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
  if (Module.webEnded || e.target.tagName === 'INPUT' || e.target.tagName === 'BUTTON') return;
  var claim = webPostKey(down ? 1 : 0, e.code, e.key, webMods(e));
  if (claim) e.preventDefault();
  if (webEventsWake) webWake();
}

function webPointer(e) {
  var box = Module.canvas.getBoundingClientRect();
  if (e.type === 'pointerdown') Module.canvas.setPointerCapture(e.pointerId);
  if (e.type === 'pointerup' && !e.buttons) Module.canvas.releasePointerCapture(e.pointerId);
  Module._web_post_pointer(e.buttons, e.clientX - box.left, e.clientY - box.top, box.width, box.height);
  e.preventDefault();
  if (webEventsWake) webWake();
}

// The canvas at 4:3, the largest whole multiple of 320 x 240 device pixels
// that fits, or the largest fit when not even one does; the rest is black.
function webLayout() {
  var area = document.getElementById('area');
  var dpr = window.devicePixelRatio || 1;
  var w = area.clientWidth * dpr, h = area.clientHeight * dpr;
  var scale = Math.min(w / 320, h / 240);
  if (scale >= 1) scale = Math.floor(scale);
  Module.canvas.style.width = (320 * scale / dpr) + 'px';
  Module.canvas.style.height = (240 * scale / dpr) + 'px';
}

// Puts a set from the user's computer into the storage and starts again with it.
function webOpenFile(file) {
  var name = webFileName(file.name) || 'opened.ico';
  file.arrayBuffer().then(function (data) {
    var record = { name: name, data: new Uint8Array(data), stamp: Math.max(Date.now(), (webStamps[name] || 0) + 1) };
    webTake(record);
    if (webChannel) webChannel.postMessage(record);
    localStorage.setItem('marrowby.set', name);
    return webPut(record);
  }).then(function () { location.search = '?set=' + encodeURIComponent(name); });
}

function webListen() {
  window.addEventListener('keydown', function (e) { webKey(e, true); });
  window.addEventListener('keyup', function (e) { webKey(e, false); });
  ['pointerdown', 'pointermove', 'pointerup'].forEach(function (type) {
    Module.canvas.addEventListener(type, webPointer);
  });
  Module.canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  window.addEventListener('resize', webLayout);
  var input = document.getElementById('file');
  document.getElementById('open').addEventListener('click', function () { this.blur(); input.click(); });
  input.addEventListener('change', function () { if (input.files[0]) webOpenFile(input.files[0]); });
  // Buttons that type a key the browser keeps for itself (Ctrl+N opens a window).
  document.querySelectorAll('button[data-code]').forEach(function (b) {
    b.addEventListener('click', function () {
      b.blur();
      webPostKey(1, b.dataset.code, b.dataset.key, Number(b.dataset.mods));
      webPostKey(0, b.dataset.code, b.dataset.key, Number(b.dataset.mods));
      if (webEventsWake) webWake();
    });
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
