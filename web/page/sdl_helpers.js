// SDL's audio for the browser calls two of emscripten's JavaScript helpers that emcc only adds
// for its own SDL port: this library entry pulls them in.
mergeInto(LibraryManager.library, {
  stomptown_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  stomptown_sdl_helpers: function () {},
});
