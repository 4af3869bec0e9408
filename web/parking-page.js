// The page around the game (parking.js, parking.wasm, parking.data):
// the progress folder in IndexedDB and the page address as the game's command line
// (SDL sizes the canvas at the device's pixel ratio as the page resizes):
//
//   ?script=TEXT    an automation script (the runner's lines on the console)
//   ?args=A+B+...   more command-line options, e.g. args=--quality+2
//   ?report=1       console lines and screenshots go to the serving test
//                   server (POST /log, /screenshot) as well
//   ?then=QUERY     once the run ends, load the page again with this query
//                   (after the progress folder reached IndexedDB)
//   ?storage=memory play as in a browser that refuses storage: progress in
//                   memory only, with the game's notice
//   ?bench=1        frames a second between a script's
//                   "expect store int level == N" and its next
//                   "expect scene GamePlayParkingGame" (scripts/web-bench)
'use strict';

const page = (() => {
  let frames = 0;
  const params = new URLSearchParams(location.search);
  const report = params.get('report') === '1';
  const benchmark = params.get('bench') === '1';
  const dataDir = '/data';
  const statusBox = document.getElementById('status');
  const canvas = document.getElementById('canvas');

  // Lines to the test server, in order, one request at a time.
  let sending = Promise.resolve();
  const post = (path, body, type) => {
    if (!report) return sending;
    sending = sending.then(() => fetch(path, { method: 'POST', body, headers: { 'Content-Type': type } }).catch(() => {}));
    return sending;
  };
  let measuring = null;  // the level being measured: its name, first frame time and count
  const line = (text) => {
    console.log(text);
    post('/log', text + '\n', 'text/plain');
    if (!benchmark) return;
    const start = /passed: expect store int level == (\d+)/.exec(text);
    if (start) measuring = { level: start[1], at: performance.now(), frames };
    else if (measuring && /passed: expect scene GamePlayParkingGame/.test(text)) {
      const seconds = (performance.now() - measuring.at) / 1000, count = frames - measuring.frames;
      const m = measuring;
      measuring = null;
      line('bench: level ' + m.level + ': ' + (count / seconds).toFixed(1) + ' fps (' + count + ' frames in ' +
           seconds.toFixed(1) + ' s)');
    }
  };

  // A test reads the frames back (screenshots of what the canvas shows); a
  // benchmark draws as a player's page does.
  if (report && !benchmark) {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
      return getContext.call(this, kind, Object.assign({}, attributes, { preserveDrawingBuffer: true }));
    };
  }

  // The progress folder: IndexedDB through IDBFS, read before main runs. A
  // browser that refuses storage leaves it in memory; the store then plays
  // without keeping progress and says so.
  let storageWorks = false;
  const refuseStorage = (why) => {
    line('browser storage: ' + why + '; progress is kept in memory only');
    Module.FS.chmod(dataDir, 0o555);  // the store finds its folder not writable and shows its notice
  };
  const mountStorage = () => {
    const FS = Module.FS;
    FS.mkdir(dataDir);
    if (params.get('storage') === 'memory') {  // as a browser that refuses storage would
      refuseStorage('not asked for (storage=memory)');
      return;
    }
    try {
      FS.mount(Module.IDBFS, {}, dataDir);
    } catch (e) {
      refuseStorage('not available (' + e + ')');
      return;
    }
    Module.addRunDependency('browser-storage');
    FS.syncfs(true, (error) => {
      if (error) refuseStorage('cannot be read (' + error + ')');
      else storageWorks = true;
      Module.removeRunDependency('browser-storage');
    });
  };

  // One copy to IndexedDB at a time; saves meanwhile ask for one more.
  let persisting = false, persistAgain = false, persistDone = [];
  const persist = () => {
    if (!storageWorks) return;
    if (persisting) { persistAgain = true; return; }
    persisting = true;
    Module.FS.syncfs(false, (error) => {
      if (error) line('browser storage: a save did not reach IndexedDB (' + error + ')');
      persisting = false;
      if (persistAgain) { persistAgain = false; persist(); return; }
      const waiting = persistDone; persistDone = [];
      waiting.forEach((f) => f());
    });
  };
  const persisted = () => new Promise((resolve) => {
    if (!persisting) resolve(); else persistDone.push(resolve);
  });

  const commandLine = () => {
    const args = ['--data-dir', dataDir];
    const extra = params.get('args');
    if (extra) args.push(...extra.split(' ').filter((a) => a.length > 0));
    if (params.get('script') !== null) args.push('--script', '/tmp/page.script');
    return args;
  };

  const writeScript = () => {
    const text = params.get('script');
    if (text === null) return;
    Module.FS.writeFile('/tmp/page.script', text);
  };

  const screenshot = (file) => {
    const name = file.split('/').pop();
    canvas.toBlob((blob) => { if (blob) post('/screenshot?name=' + encodeURIComponent(name), blob, 'image/png'); }, 'image/png');
  };

  let firstFrameAt = 0;
  const frameShown = () => {
    if (frames++ === 0) {
      firstFrameAt = performance.now();
      statusBox.style.display = 'none';
      line('page: first frame ' + Math.round(firstFrameAt) + ' ms after navigation');
    }
  };

  // SHARE: the share sheet where the browser has the Web Share API, else
  // the clipboard. (RATE US opens a new tab: SDL's window.open.)
  const share = (text) => {
    const toClipboard = () => {
      if (!navigator.clipboard) { line('page: no way to share here'); return; }
      navigator.clipboard.writeText(text).then(() => line('page: shared through the clipboard'),
                                               (e) => line('page: the clipboard refused the text (' + e + ')'));
    };
    if (navigator.share) {
      navigator.share({ text }).then(() => line('page: shared through the share sheet'), (e) => {
        if (e && e.name === 'AbortError') line('page: the share sheet was closed');
        else toClipboard();
      });
    } else {
      toClipboard();
    }
  };

  const ended = (code) => {
    line('page: the game ended with code ' + code);
    persisted().then(() => sending).then(() => {
      post('/done', String(code), 'text/plain');
      const next = params.get('then');
      if (next !== null) location.replace(location.pathname + '?' + next);
    });
  };

  return { line, mountStorage, writeScript, persist, screenshot, frameShown, share, ended, commandLine, canvas, statusBox };
})();

var Module = {
  canvas: page.canvas,
  arguments: page.commandLine(),
  print: page.line,
  printErr: page.line,
  preRun: [page.mountStorage, page.writeScript],
  parkingPersist: page.persist,
  parkingScreenshot: page.screenshot,
  parkingShare: page.share,
  parkingFrame: page.frameShown,
  parkingEnded: page.ended,
  setStatus: (text) => { if (text) page.statusBox.textContent = text; },
  onAbort: (what) => page.line('page: the game stopped: ' + what),
};
window.addEventListener('error', (e) => page.line('page: error: ' + e.message));
