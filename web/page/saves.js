// Runs inside the game's module before main(): where the game finds its files, and the save
// folder kept in the browser's IndexedDB. The folder is read from IndexedDB before the game
// starts; the game asks for a copy back after each committed write (Module.keepSaves) and the
// page does once more when it is hidden or closed.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.STOMPTOWN_ASSETS = '/assets';
  ENV.XDG_DATA_HOME = '/saves';
  FS.mkdir('/saves');
  let lasting = true;
  try {
    FS.mount(IDBFS, {}, '/saves');
  } catch (e) {
    lasting = false;
  }
  const refused = function (why) {
    lasting = false;
    Module.savesRefused = String(why);
    if (Module.onSavesRefused) Module.onSavesRefused(Module.savesRefused);
  };
  if (typeof indexedDB === 'undefined' || !lasting) {
    refused('this browser keeps no storage for the page');
    return;
  }
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    if (error) refused(error.message || error);
    removeRunDependency('saves');
  });

  // One copy at a time; a write that lands during a copy asks for another one after it.
  let copying = false;
  let again = false;
  Module.savesPending = 0;
  Module.keepSaves = function () {
    if (!lasting) return;
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    Module.savesPending++;
    FS.syncfs(false, function (error) {
      copying = false;
      Module.savesPending--;
      if (error) refused(error.message || error);
      else if (Module.onSavesKept) Module.onSavesKept();
      if (again) {
        again = false;
        Module.keepSaves();
      }
    });
  };
  window.addEventListener('pagehide', function () { Module.keepSaves(); });
});
