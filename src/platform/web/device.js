// The device for browser_device.cpp: network, languages, the screen and its safe area, links,
// quit, and the log (the browser's console).
mergeInto(LibraryManager.library, {
  re_device_online: function() { return navigator.onLine ? 1 : 0; },

  re_device_reduced_motion: function() {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
  },

  re_device_languages: function() {
    var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
    return allocateUTF8(list.join(','));
  },

  // Called inside the player's tap (boot.js runs the tap's frame in its event handler).
  re_device_open_url: function(urlPtr) {
    window.open(UTF8ToString(urlPtr), '_blank', 'noopener,noreferrer');
  },

  re_device_quit: function() {
    // A page cannot close itself: leave the game's page for where the player came from.
    if (Module['onQuit']) Module['onQuit']();
  },

  // The game cannot go on: the page says why.
  re_device_stopped: function(whyPtr) {
    if (Module['onAbort']) Module['onAbort'](UTF8ToString(whyPtr));
  },

  re_content_arrived: function() { return RoomescapeContent.arrived() ? 1 : 0; },

  // The page can draw nothing here: it says why.
  re_device_cannot_draw: function() {
    if (Module['onCannotDraw']) Module['onCannotDraw']();
  },

  // The language the game shows: the page's lang, title and own messages follow it.
  re_device_page_language: function(tagPtr) {
    if (Module['onLanguage']) Module['onLanguage'](UTF8ToString(tagPtr));
  },

  re_device_is_android: function() { return /Android/i.test(navigator.userAgent) ? 1 : 0; },

  re_device_screen: function(out) {
    var s = Module['screenInfo']();
    var f = out >> 2;
    HEAPF32[f] = s.width;
    HEAPF32[f + 1] = s.height;
    HEAPF32[f + 2] = s.safe[0];
    HEAPF32[f + 3] = s.safe[1];
    HEAPF32[f + 4] = s.safe[2];
    HEAPF32[f + 5] = s.safe[3];
    HEAPF32[f + 6] = s.scale;
  },

  re_log: function(group, linePtr) {
    var line = UTF8ToString(linePtr);
    if (group === 0) console.log(line); else console.warn(line);
  },

});
