// Runs before the game's main() (linked with --pre-js): the user folders are mounted on the browser's IndexedDB
// (emscripten's IDBFS) and read in first, so the game finds its save and preferences in files, as on the desktop.
Module['sfStorage'] = {root: '/persistent', ready: false, error: ''};
Module['preRun'] = [].concat(Module['preRun'] || [], [function() {
  var state = Module['sfStorage'];
  try {
    FS.mkdir(state.root);
    FS.mount(IDBFS, {}, state.root);
  } catch (e) {
    state.error = String(e);
    return;
  }
  addRunDependency('sparkfield-storage');
  FS.syncfs(true, function(err) {
    if (err) {
      // Private windows and blocked storage: the game plays, its progress lasts as long as the page (the XDG
      // folders stay in the page's memory, under its home folder).
      state.error = String(err);
      console.warn('sparkfield: the browser storage cannot be read (' + err + '); progress will not be kept');
    } else {
      state.ready = true;
      // The game's per-user folders (data, preferences, the made sounds) inside the mount.
      ENV['XDG_DATA_HOME'] = state.root + '/data';
      ENV['XDG_CONFIG_HOME'] = state.root + '/config';
      ENV['XDG_CACHE_HOME'] = state.root + '/cache';
    }
    removeRunDependency('sparkfield-storage');
  });
}]);
