// web.js: the page's side of the browser backend, run before the program starts.
//
// It mounts the browser's storage where the program keeps its sets, shows the frames the program
// presents, hands key and pointer events to the program's queue (which says
// at once whether a key is the program's), wakes the program's waits, keeps
// the canvas at 4:3 in the tab, opens a set from the user's computer and
// downloads each set the program writes. Nothing here knows the program's
// keys: the translation table is the program's own (keys.cpp).

Module.canvas = document.getElementById('screen');
Module.webFrames = 0;     // frames shown on the canvas
Module.webFirstFrameMs = 0;  // performance.now() at the first frame
Module.webIdle = false;   // the program waits for ever and nothing is queued
Module.webIdleSince = 0;  // performance.now() when it last began to
Module.webEnded = false;  // the program has left mode 13h
Module.noExitRuntime = true;

var webWakeUp = null;     // resumes the suspended wait
var webTimer = 0;         // the wait's own timer, 0 when it has none
var webEventsWake = 0;    // the wait ends on a page event too

Module.webSetsDir = '';   // where the program mounted the browser's storage

// ---- The program's calls ---------------------------------------------------

// Mounts the browser's storage (IndexedDB) at the program's sets directory
// and resolves once its files are read in.
Module.webMount = function (dir) {
  Module.webSetsDir = dir;
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  return new Promise(function (resolve) { FS.syncfs(true, function () { resolve(); }); });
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
  return name.replace(/[^A-Za-z0-9._-]/g, '');
};

Module.webSaved = function (path) {
  var name = path.slice(path.lastIndexOf('/') + 1);
  localStorage.setItem('marrowby.set', name);
  FS.syncfs(false, function () {});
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

// Calls web_post_key with its two texts on the C stack. Not through ccall,
// which answers with a promise while the program is suspended in a wait.
function webPostKey(down, code, key, mods) {
  var top = stackSave();
  function text(s) {
    var n = lengthBytesUTF8(s) + 1, p = stackAlloc(n);
    stringToUTF8(s, p, n);
    return p;
  }
  var claim = Module._web_post_key(down, text(code), text(key), mods);
  stackRestore(top);
  return claim;
}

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
  var name = file.name.replace(/[^A-Za-z0-9._-]/g, '') || 'opened.ico';
  file.arrayBuffer().then(function (data) {
    FS.writeFile(Module.webSetsDir + '/' + name, new Uint8Array(data));
    localStorage.setItem('marrowby.set', name);
    FS.syncfs(false, function () { location.search = '?set=' + encodeURIComponent(name); });
  });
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
