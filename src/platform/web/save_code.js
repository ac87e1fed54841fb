// The save code's way out of and back into the page, for browser_save_code.cpp. The clipboard
// write runs inside the player's tap (the page runs the tap's frame in its event handler), as
// WebKit demands; the game hears whether the browser took the text, and where it refused, the
// code stays on screen to be written down.
mergeInto(LibraryManager.library, {
  re_save_code_give: function(request, textPtr) {
    var text = UTF8ToString(textPtr);
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    var answer = function(copied) {
      Module['_re_save_code_given'](request, copied ? 1 : 0);
      Module['_re_wake']();
    };
    var writing;
    try {
      writing = navigator.clipboard.writeText(text);
    } catch (e) {
      writing = Promise.reject(e);
    }
    Promise.resolve(writing).then(function() { answer(true); }, function(e) {
      console.warn('clipboard: ' + e);
      answer(false);
    });
    return 1;
  },
  // window.prompt blocks until the player answers: the import is then handled in that frame.
  re_save_code_take: function(promptPtr) {
    var answer = window.prompt(UTF8ToString(promptPtr), '');
    if (answer === null || answer === undefined) return 0;
    var size = lengthBytesUTF8(answer) + 1, out = _malloc(size);
    stringToUTF8(answer, out, size);
    return out;
  },
  re_save_code_take__deps: ['malloc'],
});
