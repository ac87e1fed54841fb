// The ways into the game besides a finger: the keyboard (Tab, the arrows, Enter, Space, H, the
// digits; Escape is boot.js's back key) and gamepads through the Gamepad API (the d-pad or the
// left stick moves the focus, A taps, B is back, X shows what can be touched, the shoulders
// are Shift+Tab and Tab). The keys go to the game by name; a key it does not take stays the
// browser's.
(function() {
  function ready() { return window.Module && Module.calledRun; }

  function send(name) {
    if (!ready()) return false;
    var p = Module.allocateUTF8(name), taken = Module._re_key(p);
    Module._free(p);
    return !!taken;
  }

  var named = {Tab: 'tab', ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right', Enter: 'enter', ' ': 'space'};

  document.addEventListener('keydown', function(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    // A screen reader's own keys on the page's buttons stay theirs.
    if (e.target && e.target.closest && e.target.closest('#access')) return;
    var name = named[e.key];
    if (name === 'tab' && e.shiftKey) name = 'shift-tab';
    if (!name && (e.key === 'h' || e.key === 'H')) name = 'h';
    if (!name && /^[0-9]$/.test(e.key)) name = e.key;
    if (!name) return;
    // Held arrows and Tab repeat as in any list; a held Enter does not tap again and again.
    if (e.repeat && (name === 'enter' || name === 'space' || name === 'h')) { e.preventDefault(); return; }
    if (send(name)) e.preventDefault();
  });

  // Gamepads: read at each animation frame while one is connected.
  var buttons = {12: 'up', 13: 'down', 14: 'left', 15: 'right', 0: 'enter', 9: 'enter', 2: 'h', 4: 'shift-tab', 5: 'tab'};
  var held = {}, lean = {x: 0, y: 0}, polling = false;

  function leanOf(v, was) {
    if (v > 0.5) return 1;
    if (v < -0.5) return -1;
    return Math.abs(v) < 0.25 ? 0 : was;  // a shaky thumb is one key
  }

  function poll() {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [], any = false;
    for (var i = 0; i < pads.length; i++) {
      var pad = pads[i];
      if (!pad || !pad.connected) continue;
      any = true;
      for (var b = 0; b < pad.buttons.length; b++) {
        var id = i + ':' + b, down = pad.buttons[b].pressed;
        if (down && !held[id]) {
          if (b === 1) { if (ready()) Module._re_back_key(); } else if (buttons[b]) send(buttons[b]);
        }
        held[id] = down;
      }
      if (pad.axes.length >= 2) {
        var x = leanOf(pad.axes[0], lean.x), y = leanOf(pad.axes[1], lean.y);
        if (x !== lean.x && x !== 0) send(x < 0 ? 'left' : 'right');
        if (y !== lean.y && y !== 0) send(y < 0 ? 'up' : 'down');
        lean.x = x;
        lean.y = y;
      }
    }
    polling = any;
    if (any) requestAnimationFrame(poll);
  }

  window.addEventListener('gamepadconnected', function() {
    if (!polling) { polling = true; requestAnimationFrame(poll); }
  });
})();
