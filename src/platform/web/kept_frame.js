// The frame the canvas keeps between animation frames, for both renderers (webgl.js,
// canvas2d.js; kept_frame.cpp is the game's side): its size, the letterbox bands' colour it was
// drawn with, and whether it still shows the last frame drawn. A new frame is whole when the
// canvas was resized, the bands changed colour or a renderer lost what it showed (the context
// lost, a picture drawn as nothing while it decoded).
mergeInto(LibraryManager.library, {
  $KeptFrame: {
    kept: false, width: 0, height: 0,
    band: [0, 0, 0], bandCss: '',
    bandDrawn: null,  // the bands' colour in the kept frame
    redraw: false,
    areaPixels: 0,    // pixels cleared and drawn again, all frames together
    // 1 when the canvas, now w x h, still shows the last frame drawn; from here it holds this one.
    begin: function(w, h) {
      var band = KeptFrame.band, before = KeptFrame.bandDrawn;
      var kept = KeptFrame.kept && w === KeptFrame.width && h === KeptFrame.height && !!before &&
                 before[0] === band[0] && before[1] === band[1] && before[2] === band[2];
      KeptFrame.width = w;
      KeptFrame.height = h;
      KeptFrame.bandDrawn = band.slice();
      KeptFrame.kept = true;
      return kept ? 1 : 0;
    },
    // The canvas no longer shows the last frame drawn: the next one is whole.
    lose: function() { KeptFrame.kept = false; },
    // What was drawn last changed under it: the game draws again now, even at rest.
    drawAgain: function() {
      KeptFrame.redraw = true;
      if (Module['_re_wake']) Module['_re_wake']();
    },
    // The bands' colour, for the page around the canvas too (a notice's line takes it).
    showBand: function(c) {
      KeptFrame.band = c;
      var css = 'rgb(' + c.map(function(v) { return Math.round(Math.min(1, Math.max(0, v)) * 255); }).join(', ') + ')';
      if (css !== KeptFrame.bandCss) {
        KeptFrame.bandCss = css;
        document.documentElement.style.backgroundColor = css;
        document.body.style.backgroundColor = css;
      }
    },
    // For the browser test and the benchmark: frames presented (`frames()`), and the pixels
    // they redrew.
    expose: function(frames) {
      Module['redrawn'] = function() {
        return {frames: frames(), pixels: KeptFrame.areaPixels, canvas: KeptFrame.width * KeptFrame.height, whole: !KeptFrame.kept};
      };
    },
  },

  re_kept_take_redraw__deps: ['$KeptFrame'],
  re_kept_take_redraw: function() {
    var canvas = Module['canvas'];
    var changed = KeptFrame.redraw || canvas.width !== KeptFrame.width || canvas.height !== KeptFrame.height;
    KeptFrame.redraw = false;
    return changed ? 1 : 0;
  },
});
