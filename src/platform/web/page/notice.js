// The page's own notices (no save here, the game could not load or stopped): never over the
// game. Where the game leaves a letterbox band wide enough (a phone taller than the game, a wide
// window) the notice sits in it; where there is none, the game makes room: the canvas gives up a
// line at the bottom for the notice, whose button puts it away and gives the line back. Either
// way no control of the game lies under a notice, so none of its taps is caught.
// RoomescapeNotice.show(text) and .hide(); .label(text) names the button in the game's language;
// .reserved() is the height (CSS pixels) the canvas leaves at the bottom, and .onLayout is called
// when that changes.
var RoomescapeNotice = (function() {
  var GAME_W = 1080, GAME_H = 1920, SIDE_BAND = 220;
  var box = document.getElementById('notice');
  var line = document.createElement('span');
  var away = document.createElement('button');
  away.type = 'button';
  away.textContent = '\u00d7';
  away.setAttribute('aria-label', 'Close');
  box.textContent = '';
  box.appendChild(line);
  box.appendChild(away);
  var state = {text: '', reserved: 0, onLayout: null};

  function viewport() {
    var v = window.visualViewport;
    return v ? {w: v.width, h: v.height} : {w: window.innerWidth, h: window.innerHeight};
  }

  function place() {
    var v = viewport(), before = state.reserved;
    box.style.display = state.text ? 'flex' : 'none';
    state.reserved = 0;
    if (state.text) {
      var scale = Math.min(v.w / GAME_W, v.h / GAME_H);
      var below = (v.h - GAME_H * scale) / 2, beside = (v.w - GAME_W * scale) / 2;
      box.style.left = box.style.top = box.style.bottom = box.style.width = box.style.height = '';
      if (beside >= SIDE_BAND) {
        // A wide window: the band to the left of the game.
        box.style.left = '0px';
        box.style.top = '0px';
        box.style.width = beside + 'px';
        box.style.height = v.h + 'px';
      } else {
        box.style.left = '0px';
        box.style.width = v.w + 'px';
        box.style.top = '0px';  // measured at the width it will have
        var need = box.offsetHeight;
        if (below < need) state.reserved = need;  // no band deep enough: the canvas makes one
        box.style.top = (v.h - Math.max(need, below)) + 'px';
        box.style.height = Math.max(need, below) + 'px';
      }
    }
    if (state.reserved !== before && state.onLayout) state.onLayout();
  }

  away.addEventListener('click', function() { hide(); });
  window.addEventListener('resize', place);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', place);

  function show(text) {
    state.text = text || '';
    line.textContent = state.text;
    place();
  }
  function hide() { show(''); }

  return {
    show: show,
    hide: hide,
    text: function() { return state.text; },
    label: function(text) { away.setAttribute('aria-label', text); away.title = text; },
    reserved: function() { return state.reserved; },
    set onLayout(f) { state.onLayout = f; },
  };
})();
