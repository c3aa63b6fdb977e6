// The page around the game: the canvas, the module's settings, sound after the first touch or
// key, full screen on request, and the notices the page shows.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const notice = document.getElementById('notice');
  const fullscreen = document.getElementById('fullscreen');

  function show(line) {
    notice.textContent = line;
    notice.hidden = false;
  }

  // Flags for the game from the address: ?arg=--verbose&arg=--demo (the page's own copy of the
  // game only; it reads nothing but the files packed with it and its own saves).
  const args = new URLSearchParams(window.location.search).getAll('arg');

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (line) { console.log(line); },
    printErr: function (line) { console.warn(line); },
    setStatus: function () {},
    onRuntimeInitialized: function () {
      window.Module.stomptownReadyMs = performance.now();  // since navigation began
      loading.hidden = true;
    },
    onSavesRefused: function (why) {
      console.warn('saves: ' + why);
      show('This browser does not let the page keep your progress (' + why +
           '). You can play on; progress made now is lost when the page closes.');
    },
    onAbort: function (what) { show('Stomptown stopped: ' + what + '. Reload the page to play again.'); },
  };

  // Browsers start sound only after the player touched the page or pressed a key.
  function resumeSound() {
    const sdl = window.Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume();
    if (context && context.state === 'running') {
      for (const type of ['pointerdown', 'touchstart', 'keydown']) window.removeEventListener(type, resumeSound, true);
    }
  }
  for (const type of ['pointerdown', 'touchstart', 'keydown']) window.addEventListener(type, resumeSound, true);

  // The page never scrolls or zooms under the player's fingers.
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });

  const root = document.documentElement;
  const request = root.requestFullscreen || root.webkitRequestFullscreen;
  if (!request) fullscreen.hidden = true;
  fullscreen.addEventListener('click', function () {
    const shown = document.fullscreenElement || document.webkitFullscreenElement;
    if (shown) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    Promise.resolve(request.call(root)).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
    canvas.focus();
  });
  // The button would cover the game's own corner buttons: it goes at the first touch of the
  // game, and comes back when the page leaves full screen.
  canvas.addEventListener('pointerdown', function () { fullscreen.hidden = true; });
  document.addEventListener('fullscreenchange', function () {
    if (!document.fullscreenElement && request) fullscreen.hidden = false;
  });
  window.addEventListener('load', function () { canvas.focus(); });
})();
