// The save code's way out of and back into the page, for browser_save_code.cpp. The clipboard
// write needs the tap's activation, which still holds in the frame that handles the tap; where
// the browser refuses, the code stays on screen to be written down.
mergeInto(LibraryManager.library, {
  re_save_code_give: function(textPtr) {
    var text = UTF8ToString(textPtr);
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(text).catch(function(e) { console.warn('clipboard: ' + e); });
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
