// Letters for canvas_glyphs.cpp: measured and written white on transparent with Canvas2D into
// atlas pages, at the letter's size in device pixels. The renderer uploads pages marked dirty.
// A page keeps the letters written on it, so it can be written again: sharper or softer when
// the device's pixel scale changes (a zoom, a move to another screen, a resize), or from
// nothing when it is drawn again after the renderer let it go. Places on a page are in its own
// units (pageSize across), so the letters' coordinates never change; only the page's pixels do.
mergeInto(LibraryManager.library, {
  $WebGlyphs: {
    pageSize: 1024, pages: [], x: 0, y: 0, rowHeight: 0,
    // Device pixels per canvas unit the letters are laid out at (the first letter's), and page
    // pixels per page unit now: the device's scale against that one.
    layoutScale: 0, resolution: 1,
    families: {
      sans: 'system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "DejaVu Sans", sans-serif',
      cjk: '"Hiragino Sans", "Noto Sans CJK JP", "Noto Sans JP", "Yu Gothic", "Apple SD Gothic Neo", "Malgun Gothic", sans-serif',
    },
    measure: null,
    font: function(family, px) { return px + 'px ' + (WebGlyphs.families[family] || WebGlyphs.families.sans); },
    context: function() {
      if (!WebGlyphs.measure) WebGlyphs.measure = document.createElement('canvas').getContext('2d');
      return WebGlyphs.measure;
    },
    newPage: function() {
      WebGlyphs.pages.push({canvas: null, letters: [], dirty: true});
      WebGlyphs.x = WebGlyphs.y = WebGlyphs.rowHeight = 0;
    },
    write: function(canvas, letter) {
      var c = canvas.getContext('2d'), r = canvas.width / WebGlyphs.pageSize;
      c.setTransform(r, 0, 0, r, 0, 0);
      c.font = letter.font;
      c.fillStyle = '#fff';
      c.textBaseline = 'alphabetic';
      c.fillText(letter.ch, letter.x, letter.y);
    },
    // The page's pixels at the present resolution, written again when they are gone.
    canvas: function(index) {
      var page = WebGlyphs.pages[index];
      if (!page) return null;
      if (!page.canvas) {
        var c = document.createElement('canvas');
        c.width = c.height = Math.max(1, Math.round(WebGlyphs.pageSize * WebGlyphs.resolution));
        page.letters.forEach(function(l) { WebGlyphs.write(c, l); });
        page.canvas = c;
        page.dirty = true;
      }
      return page.canvas;
    },
    // The renderer let page `index` go: its pixels are written again if it is drawn again.
    release: function(index) {
      var page = WebGlyphs.pages[index];
      if (page) page.canvas = null;
    },
    // Device pixels per canvas unit the pages are drawn at now. A change of more than a few
    // per cent writes the pages again at the new size when they are next drawn, up to what a
    // texture may hold.
    setScale: function(scale, maxTexture) {
      if (!WebGlyphs.layoutScale || !(scale > 0)) return;
      var r = Math.min(scale / WebGlyphs.layoutScale, maxTexture / WebGlyphs.pageSize);
      if (Math.abs(r - WebGlyphs.resolution) <= 0.03 * WebGlyphs.resolution) return;
      WebGlyphs.resolution = r;
      WebGlyphs.pages.forEach(function(p) { p.canvas = null; });
    },
    markAllDirty: function() {
      WebGlyphs.pages.forEach(function(p) { p.dirty = true; });
    },
  },

  re_font_metrics__deps: ['$WebGlyphs'],
  re_font_metrics: function(familyPtr, size, out) {
    var ctx = WebGlyphs.context();
    ctx.font = WebGlyphs.font(UTF8ToString(familyPtr), 100);
    var m = ctx.measureText('Hg\u65e5');
    var ascent = m.fontBoundingBoxAscent || m.actualBoundingBoxAscent || 80;
    var descent = m.fontBoundingBoxDescent || m.actualBoundingBoxDescent || 20;
    HEAPF32[out >> 2] = ascent / 100 * size;
    // measureText does not report the face's line gap: a tenth of the height stands for it.
    HEAPF32[(out >> 2) + 1] = (ascent + descent) / 100 * size * 1.1;
  },

  re_glyph__deps: ['$WebGlyphs'],
  re_glyph: function(familyPtr, size, scale, codepoint, out) {
    var family = UTF8ToString(familyPtr), px = Math.max(1, Math.round(size * scale)), k = size / px;
    var ch = String.fromCodePoint(codepoint), ctx = WebGlyphs.context();
    ctx.font = WebGlyphs.font(family, px);
    var m = ctx.measureText(ch);
    var f = out >> 2;
    HEAPF32[f] = m.width * k;
    var left = Math.floor(-m.actualBoundingBoxLeft) - 1, right = Math.ceil(m.actualBoundingBoxRight) + 1;
    var top = Math.floor(-m.actualBoundingBoxAscent) - 1, bottom = Math.ceil(m.actualBoundingBoxDescent) + 1;
    var w = right - left, h = bottom - top;
    if (ch.trim() === '' || w <= 2 || h <= 2) return;
    var size_ = WebGlyphs.pageSize;
    if (w > size_ || h > size_) return;
    if (!WebGlyphs.layoutScale) WebGlyphs.layoutScale = scale;
    if (!WebGlyphs.pages.length) WebGlyphs.newPage();
    if (WebGlyphs.x + w > size_) {
      WebGlyphs.x = 0;
      WebGlyphs.y += WebGlyphs.rowHeight;
      WebGlyphs.rowHeight = 0;
    }
    if (WebGlyphs.y + h > size_) WebGlyphs.newPage();
    var page = WebGlyphs.pages.length - 1, letter = {font: ctx.font, ch: ch, x: WebGlyphs.x - left, y: WebGlyphs.y - top};
    WebGlyphs.pages[page].letters.push(letter);
    WebGlyphs.write(WebGlyphs.canvas(page), letter);
    WebGlyphs.pages[page].dirty = true;
    HEAPF32[f + 1] = left * k;
    HEAPF32[f + 2] = top * k;
    HEAPF32[f + 3] = right * k;
    HEAPF32[f + 4] = bottom * k;
    HEAPF32[f + 5] = WebGlyphs.x / size_;
    HEAPF32[f + 6] = WebGlyphs.y / size_;
    HEAPF32[f + 7] = (WebGlyphs.x + w) / size_;
    HEAPF32[f + 8] = (WebGlyphs.y + h) / size_;
    HEAPF32[f + 9] = page;
    WebGlyphs.x += w + 1;
    WebGlyphs.rowHeight = Math.max(WebGlyphs.rowHeight, h + 1);
  },
});
