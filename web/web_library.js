// The program's imports from its page: each passes straight to the page's
// object (page.js), which Module.page names. The waits suspend the program
// (Asyncify) until the page wakes it.
mergeInto(LibraryManager.library, {
  page_test_mode: function () { return Module.page.testMode() ? 1 : 0; },
  page_test_options: function (out, size) {
    var line = Module.page.testOptions();
    stringToUTF8(line, out, size);
    return line.length > 0 ? 1 : 0;
  },
  page_show: function (rgba) { Module.page.show(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4)); },
  page_wait_start: function () {
    return Asyncify.handleSleep(function (wakeUp) { Module.page.waitStart(wakeUp); });
  },
  page_wait_frame: function (deadline) {
    return Asyncify.handleSleep(function (wakeUp) { Module.page.waitFrame(deadline, wakeUp); });
  },
  page_now: function () { return performance.now(); },
  page_take_escapes: function () { return Module.page.takeEscapes(); },
  page_yield: function () {
    return Asyncify.handleSleep(function (wakeUp) { Module.page.breathe(wakeUp); });
  },
  page_keep_frame: function (n) { Module.page.keepFrame(n); },
  page_keep_samples: function (samples, frames) {
    Module.page.keepSamples(HEAP16.slice(samples >> 1, (samples >> 1) + 2 * frames));
  },
  page_audio_room: function () { return Module.page.audioRoom(); },
  page_audio_push: function (samples, frames) {
    Module.page.audioPush(HEAP16.subarray(samples >> 1, (samples >> 1) + 2 * frames));
  },
  page_audio_available: function () { return Module.page.audioAvailable() ? 1 : 0; },
  page_report: function (message) { Module.page.report(UTF8ToString(message)); },
  page_ended: function () { Module.page.ended(); },
});
