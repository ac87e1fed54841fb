// The page's own screens over the game, each in the game's language (texts.js): the still end
// screen after the game quits (a page cannot close itself), with one button that starts again;
// the same still screen, without a button, where the browser cannot draw the game at all; and,
// on a phone held sideways, a request to turn it upright over the letterboxed game.
var RoomescapeScreens = (function() {
  var still = document.getElementById('still'), stillText = still.querySelector('p'), again = still.querySelector('button');
  var upright = document.getElementById('upright');
  var stillKey = null;

  RoomescapeTexts.follow(function() {
    if (stillKey) stillText.textContent = RoomescapeTexts.text(stillKey);
    again.textContent = RoomescapeTexts.text('playAgain');
    upright.textContent = RoomescapeTexts.text('upright');
  });

  function showStill(key, button) {
    stillKey = key;
    stillText.textContent = RoomescapeTexts.text(key);
    again.hidden = !button;
    still.hidden = false;
    // Nothing of the game shows or reacts under it.
    document.getElementById('game').style.visibility = 'hidden';
  }
  // The tap that quit the game ends over this screen, and a phone sends its click after it: the
  // button counts only a press that began on it (or a key).
  var pressed = false;
  again.addEventListener('pointerdown', function() { pressed = true; });
  again.addEventListener('click', function(e) {
    if (pressed || e.detail === 0) location.reload();
  });

  // A phone, not a desktop window: a phone's browser says so, or a touch screen is the pointer.
  function isPhone() {
    if (/Android|iPhone|iPad|iPod|Mobile/i.test(navigator.userAgent)) return true;
    return navigator.maxTouchPoints > 1 && !!window.matchMedia && matchMedia('(pointer: coarse)').matches;
  }
  function checkTurn() {
    var view = window.visualViewport, w = view ? view.width : innerWidth, h = view ? view.height : innerHeight;
    upright.hidden = !(isPhone() && w > h) || !still.hidden;
  }
  window.addEventListener('resize', checkTurn);
  window.addEventListener('orientationchange', checkTurn);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', checkTurn);
  checkTurn();

  return {
    ended: function() {
      showStill('ended', true);
      upright.hidden = true;
    },
    cannotDraw: function() { showStill('noDrawing', false); },
  };
})();
