// Starts the app in its page and offers window.codeswap to tests and tools:
//   ready   resolves once the first catalogue frame is drawn
//   dump()  the app as JSON, as the headless dump command writes it
//   run(l)  one command of the headless script; 0 when it ran
'use strict';
(function() {
const files = {
  'codeswap.wasm': '@APP_WASM@',
  'codeswap.data': '@APP_DATA@'
};
const canvas = document.getElementById('canvas');
const status = document.getElementById('status');
const settings = {};
// The game a #game=ID link names; null for none or a malformed one.
const linkedGame = () => {
  const link = /(?:^#|&)game=([^&]*)/.exec(location.hash);
  try {
    return link ? decodeURIComponent(link[1]) : null;
  } catch (e) {
    return null;
  }
};
if (linkedGame() !== null) settings.game = linkedGame();
// A link followed inside the open page opens its game too.
window.addEventListener('hashchange', () => {
  const game = linkedGame();
  if (game === null) return;
  settings.game = game;  // for an app that has not started yet
  if (Module._codeswap_open_game) Module.ccall('codeswap_open_game', null, ['string'], [game]);
});
// The service the page came from, unless the page names another.
const endpoint = document.querySelector('meta[name="codeswap-endpoint"]');
settings.endpoint = endpoint ? endpoint.content : location.origin + '/work.php';

// While a dialog asks for text the hidden field holds the focus, so that a phone shows its
// keyboard. A desktop's keys reach the app as key events; a phone's keyboard often sends none,
// only input events, which are passed on here.
const typing = document.getElementById('typing');
let keyEvent = false;
typing.addEventListener('keypress', () => {
  keyEvent = true;
});
typing.addEventListener('input', (e) => {
  if (!keyEvent) {
    if (e.inputType === 'deleteContentBackward')
      Module._codeswap_key(0);
    else if (e.inputType === 'insertLineBreak')
      Module._codeswap_key(1);
    else if (e.data)
      Module.ccall('codeswap_type', null, ['string'], [e.data]);
  }
  keyEvent = false;
  typing.value = '';
});

// The window's own focus, not that of an element in it.
window.addEventListener('focus', (e) => {
  if (e.target === window && Module._codeswap_focus) Module._codeswap_focus(1);
});
window.addEventListener('blur', (e) => {
  if (e.target === window && Module._codeswap_focus) Module._codeswap_focus(0);
});

// Sound stays suspended until the player touches the page, and a phone may suspend it again (a
// call, another app): each tap or key wakes it. SDL's own wake-up listens to the first
// touchstart alone, which browsers do not count as the gesture that lets sound start.
const wakeSound = () => {
  const sound = window.Module && Module.SDL2 && Module.SDL2.audioContext;
  if (sound && sound.state !== 'running' && sound.state !== 'closed')
    sound.resume().catch(() => {});
};
for (const kind of ['pointerup', 'touchend', 'mousedown', 'keydown'])
  window.addEventListener(kind, wakeSound, true);

let resolveReady, rejectReady;
const ready = new Promise((resolve, reject) => {
  resolveReady = resolve;
  rejectReady = reject;
});
canvas.addEventListener('contextmenu', (e) => e.preventDefault());

window.Module = {
  canvas: canvas,
  codeswapSettings: settings,
  // The large fallback faces, by key: each fetched only when a text needs a character of it.
  codeswapLateFaces: @LATE_FACES@,
  locateFile: (name) => files[name] || name,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  codeswapTyping: (on) => {
    if (on)
      typing.focus({preventScroll: true});
    else
      typing.blur();
  },
  codeswapReady: () => {
    status.hidden = true;
    resolveReady({firstFrameMs: performance.now()});
  },
  codeswapFailed: (why) => {
    status.textContent = 'codeswap cannot start: ' + why;
    rejectReady(new Error(why));
  },
  onAbort: (why) => rejectReady(new Error(String(why))),
};

window.codeswap = {
  ready: ready,
  dump: () => {
    const pointer = Module._codeswap_dump();
    const text = Module.UTF8ToString(pointer);
    Module._free(pointer);
    return JSON.parse(text);
  },
  run: (line) => Module.ccall('codeswap_run', 'number', ['string'], [String(line)]),
};

const start = () => {
  const app = document.createElement('script');
  app.src = '@APP_JS@';
  document.body.appendChild(app);
};

// One tab at a time owns the data folder: a second one would overwrite the first one's files
// with its own older copy. The second says so on its canvas instead of starting.
const refuse = () => {
  status.hidden = true;
  const scale = window.devicePixelRatio || 1;
  canvas.width = canvas.clientWidth * scale;
  canvas.height = canvas.clientHeight * scale;
  const g = canvas.getContext('2d');
  g.fillStyle = '#000';
  g.fillRect(0, 0, canvas.width, canvas.height);
  g.fillStyle = '#fff';
  g.textAlign = 'center';
  g.font = 'bold ' + 18 * scale + 'px sans-serif';
  g.fillText('codeswap is open in another tab.', canvas.width / 2, canvas.height / 2);
  g.fillStyle = '#c0c0c0';
  g.font = 14 * scale + 'px sans-serif';
  g.fillText('Close it to use codeswap here.', canvas.width / 2, canvas.height / 2 + 30 * scale);
  window.codeswap.openElsewhere = true;  // and `ready` never resolves
};
if (navigator.locks) {
  navigator.locks.request('codeswap-data-folder', {ifAvailable: true}, (lock) => {
    if (!lock) return refuse();
    start();
    return new Promise(() => {});  // held for as long as the page lives
  });
} else {
  start();
}
})();
