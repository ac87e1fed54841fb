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

// The accessible mirror of the frame: one transparent button per control on screen, named in
// the game's language and laid over the control (touch exploration finds it where it shows), a
// polite live region that reads each text as it appears, and <html lang> following the game.
// A screen reader's click on a button becomes a tap at the control's middle.
window.RoomescapeAccess = (function() {
  var canvas = document.getElementById('game');
  var layer = document.createElement('div');
  layer.id = 'access';
  // A plain group: a screen reader's own reading keys keep working over it.
  layer.setAttribute('role', 'group');
  layer.setAttribute('aria-label', document.title);
  layer.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;pointer-events:none;';
  var said = document.createElement('div');
  said.id = 'said';
  said.setAttribute('aria-live', 'polite');
  said.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);white-space:nowrap;';
  document.body.appendChild(layer);
  document.body.appendChild(said);
  canvas.setAttribute('aria-hidden', 'true');

  var buttons = {}, shownTexts = {}, last = null;

  function place(el, n) {
    var dpr = window.devicePixelRatio || 1, r = canvas.getBoundingClientRect();
    el.style.left = (r.left + n.x / dpr) + 'px';
    el.style.top = (r.top + n.y / dpr) + 'px';
    el.style.width = (n.w / dpr) + 'px';
    el.style.height = (n.h / dpr) + 'px';
  }

  function button(n) {
    var el = document.createElement('button');
    el.type = 'button';
    el.tabIndex = -1;  // Tab is the game's own focus ring
    el.style.cssText = 'position:absolute;margin:0;padding:0;border:0;background:transparent;color:transparent;' +
                       'opacity:0;pointer-events:none;overflow:hidden;font-size:1px;';
    el.addEventListener('click', function() {
      if (window.Module && Module.calledRun) Module._re_access_click(Number(el.dataset.id));
    });
    return el;
  }

  function show(tree) {
    last = tree;
    document.documentElement.lang = tree.lang;
    var keep = {};
    tree.nodes.forEach(function(n) {
      var id = String(n.id), el = buttons[id];
      if (!el) {
        el = buttons[id] = button(n);
        el.dataset.id = id;
      }
      if (el.textContent !== n.name) el.textContent = n.name;
      if (n.role === 'option') el.setAttribute('role', 'option'); else el.removeAttribute('role');
      if (n.role === 'combobox') el.setAttribute('aria-haspopup', 'listbox'); else el.removeAttribute('aria-haspopup');
      if (n.focused) el.setAttribute('aria-current', 'true'); else el.removeAttribute('aria-current');
      place(el, n);
      layer.appendChild(el);  // in the tree's reading order
      keep[id] = true;
    });
    Object.keys(buttons).forEach(function(id) {
      if (!keep[id]) { buttons[id].remove(); delete buttons[id]; }
    });
    // A text is told once, when it comes on screen; one that went and comes back is told again.
    var now = {};
    tree.texts.forEach(function(text) {
      now[text] = true;
      if (shownTexts[text]) return;
      var p = document.createElement('p');
      p.textContent = text;
      said.appendChild(p);
      while (said.childNodes.length > 8) said.removeChild(said.firstChild);
    });
    shownTexts = now;
  }

  return {
    show: show,
    // For the tests: the last tree the game handed over.
    tree: function() { return last; },
    focused: function() {
      var n = last && last.nodes.filter(function(n) { return n.focused; })[0];
      return n ? n.name : null;
    },
  };
})();
