// Canvas2D for canvas2d_renderer.cpp, where the browser has no WebGL2. Images by handle:
// pictures fetched and decoded when first drawn (SVG rasterised as the WebGL path does), GUI
// textures from the game's RGB bytes, and tinted copies of both made once per colour (Canvas2D
// has no per-draw tint). Letters come from the glyph pages (glyphs.js), a tinted copy of a page
// per text colour. Pictures not drawn for a while or above the budget are let go. The canvas
// keeps the last frame (kept_frame.js): a new one clears and draws again only the rectangles
// that changed.
mergeInto(LibraryManager.library, {
  $Canvas2d: {
    ctx: null, frame: 0,
    images: [null],   // handle -> {source, width, height, used, bytes, tints, kind}
    pictures: {},     // picture id -> handle, or 0 while it decodes
    guiTextures: {},  // serial -> {handle, version}
    pageTints: {},    // page -> {colour -> canvas}
    add: function(source, kind, bytes) {
      Canvas2d.images.push({source: source, width: source.width, height: source.height, used: Canvas2d.frame, bytes: bytes, tints: {}, kind: kind});
      return Canvas2d.images.length - 1;
    },
    free: function(handle) {
      var image = Canvas2d.images[handle];
      if (image && image.source.close) image.source.close();
      Canvas2d.images[handle] = null;
    },
    // `source` multiplied by the colour, its own alpha kept.
    tinted: function(source, width, height, r, g, b) {
      var c = document.createElement('canvas');
      c.width = width;
      c.height = height;
      var x = c.getContext('2d');
      x.drawImage(source, 0, 0);
      x.globalCompositeOperation = 'multiply';
      x.fillStyle = 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
      x.fillRect(0, 0, width, height);
      x.globalCompositeOperation = 'destination-in';
      x.drawImage(source, 0, 0);
      return c;
    },
    colourKey: function(r, g, b) { return Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255); },
    white: function(r, g, b) { return r >= 0.998 && g >= 0.998 && b >= 0.998; },
  },

  re_c2d_open__deps: ['$Canvas2d', '$WebGlyphs', '$KeptFrame'],
  re_c2d_open: function() {
    var canvas = Module['canvas'];
    var ctx = canvas.getContext('2d', {alpha: false});
    if (!ctx) return 0;
    Canvas2d.ctx = ctx;
    Module['renderer'] = '2d';
    Module['presents'] = function() { return Canvas2d.frame; };
    Module['textureBytes'] = function() {
      return Canvas2d.images.reduce(function(sum, i) { return sum + (i ? i.bytes : 0); }, 0);
    };
    Module['glyphPages'] = function() {
      return WebGlyphs.pages.map(function(p) { return {letters: p.letters.length, pixels: p.canvas ? p.canvas.width : 0, texture: !!p.canvas}; });
    };
    KeptFrame.expose(function() { return Canvas2d.frame; });
    Module['keptPixels'] = function() {
      return new Uint8Array(ctx.getImageData(0, 0, KeptFrame.width, KeptFrame.height).data.buffer);
    };
    return 1;
  },

  // The bands continue the scene's backdrop, as on the WebGL path (its edge sampler is shared).
  re_c2d_band__deps: ['$Canvas2d', '$WebGl', '$KeptFrame'],
  re_c2d_band: function(id, r, g, b) {
    var c = [r, g, b];
    if (id >= 0) {
      var handle = Canvas2d.pictures[id], image = handle ? Canvas2d.images[handle] : null;
      if (!image) return;  // not decoded yet: the bands keep their colour until it is
      if (!image.edges) image.edges = WebGl.edgeColour(image.source);
      c = [image.edges[0] * r, image.edges[1] * g, image.edges[2] * b];
    }
    KeptFrame.showBand(c);
  },

  re_c2d_begin__deps: ['$Canvas2d', '$WebGlyphs', '$KeptFrame'],
  re_c2d_begin: function(w, h, glyphScale) {
    var ctx = Canvas2d.ctx;
    Canvas2d.frame++;
    WebGlyphs.setScale(glyphScale, 8192);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.save();
    return KeptFrame.begin(w, h);
  },

  re_c2d_area__deps: ['$Canvas2d', '$KeptFrame'],
  re_c2d_area: function(x, y, w, h) {
    var ctx = Canvas2d.ctx;
    ctx.restore();
    ctx.save();
    ctx.globalAlpha = 1;
    ctx.fillStyle = 'rgb(' + KeptFrame.band.map(function(v) { return Math.round(Math.min(1, Math.max(0, v)) * 255); }).join(',') + ')';
    ctx.fillRect(x, y, w, h);
    KeptFrame.areaPixels += w * h;
  },

  re_c2d_clip__deps: ['$Canvas2d'],
  re_c2d_clip: function(x, y, w, h) {
    var ctx = Canvas2d.ctx;
    ctx.restore();
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
  },

  re_c2d_picture__deps: ['$Canvas2d', '$KeptFrame'],
  re_c2d_picture: function(id, urlPtr) {
    var handle = Canvas2d.pictures[id];
    if (handle === undefined) {
      Canvas2d.pictures[id] = 0;
      var url = UTF8ToString(urlPtr);
      var early = RoomescapeContent.takePicture(url);
      (early ? early.promise : RoomescapeContent.loadPicture(url)).then(function(bitmap) {
        if (Canvas2d.pictures[id] !== 0) { bitmap.close(); return; }
        Canvas2d.pictures[id] = Canvas2d.add(bitmap, 'picture', bitmap.width * bitmap.height * 4);
        KeptFrame.lose();  // drawn as nothing where it shows: the next frame is whole
        KeptFrame.drawAgain();  // a resting game draws it now
      }).catch(function(e) {
        delete Canvas2d.pictures[id];  // asked again when next drawn
        console.error('picture ' + url + ': ' + e);
      });
      return 0;
    }
    var image = Canvas2d.images[handle];
    if (!image) return 0;
    image.used = Canvas2d.frame;
    return handle;
  },

  re_c2d_gui_texture__deps: ['$Canvas2d'],
  re_c2d_gui_texture: function(serialLow, serialHigh, versionLow, versionHigh, w, h, rgbPtr) {
    var key = serialLow + ':' + serialHigh, version = versionLow + ':' + versionHigh;
    var entry = Canvas2d.guiTextures[key];
    if (!entry || !Canvas2d.images[entry.handle] || entry.version !== version) {
      if (entry) Canvas2d.free(entry.handle);
      var c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      var x = c.getContext('2d'), pixels = x.createImageData(w, h), rgb = HEAPU8.subarray(rgbPtr, rgbPtr + w * h * 3);
      for (var i = 0, j = 0; i < w * h * 3; i += 3, j += 4) {
        pixels.data[j] = rgb[i];
        pixels.data[j + 1] = rgb[i + 1];
        pixels.data[j + 2] = rgb[i + 2];
        pixels.data[j + 3] = 255;
      }
      x.putImageData(pixels, 0, 0);
      entry = Canvas2d.guiTextures[key] = {handle: Canvas2d.add(c, 'gui', w * h * 4), version: version};
    }
    Canvas2d.images[entry.handle].used = Canvas2d.frame;
    return entry.handle;
  },

  re_c2d_draw__deps: ['$Canvas2d'],
  re_c2d_draw: function(handle, x, y, w, h, radians, fill, r, g, b, a) {
    var ctx = Canvas2d.ctx, image = Canvas2d.images[handle];
    ctx.globalAlpha = a;
    ctx.translate(x + w / 2, y + h / 2);
    if (radians) ctx.rotate(radians);
    if (!handle) {
      ctx.fillStyle = 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
      ctx.fillRect(-w / 2, -h / 2, w * fill, h);
    } else if (image) {
      var source = image.source;
      if (!Canvas2d.white(r, g, b)) {
        var key = Canvas2d.colourKey(r, g, b);
        source = image.tints[key] || (image.tints[key] = Canvas2d.tinted(image.source, image.width, image.height, r, g, b));
      }
      ctx.drawImage(source, 0, 0, image.width * fill, image.height, -w / 2, -h / 2, w * fill, h);
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
  },

  re_c2d_letters__deps: ['$Canvas2d', '$WebGlyphs'],
  re_c2d_letters: function(ptr, count) {
    var ctx = Canvas2d.ctx, f = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + count * 13);
    for (var i = 0; i < count * 13; i += 13) {
      var index = f[i], page = WebGlyphs.canvas(index);
      if (!page) continue;
      if (WebGlyphs.pages[index].dirty) {  // letters written since: the tinted copies are stale
        Canvas2d.pageTints[index] = {};
        WebGlyphs.pages[index].dirty = false;
      }
      var tints = Canvas2d.pageTints[index] || (Canvas2d.pageTints[index] = {});
      var r = f[i + 9], g = f[i + 10], b = f[i + 11], source = page;
      if (!Canvas2d.white(r, g, b)) {
        var key = Canvas2d.colourKey(r, g, b);
        source = tints[key] || (tints[key] = Canvas2d.tinted(page, page.width, page.height, r, g, b));
      }
      var pw = page.width, ph = page.height;
      ctx.globalAlpha = f[i + 12];
      ctx.drawImage(source, f[i + 1] * pw, f[i + 2] * ph, (f[i + 3] - f[i + 1]) * pw, (f[i + 4] - f[i + 2]) * ph,
                    f[i + 5], f[i + 6], f[i + 7] - f[i + 5], f[i + 8] - f[i + 6]);
    }
    ctx.globalAlpha = 1;
  },

  re_c2d_end__deps: ['$Canvas2d', '$TextureBudget'],
  re_c2d_end: function(budget) {
    Canvas2d.ctx.restore();
    if (Canvas2d.frame === 1) performance.mark('roomescape-first-frame');
    TextureBudget.trimPictures(Canvas2d.pictures, Canvas2d.images, Canvas2d.free, Canvas2d.frame, budget);
    TextureBudget.trimGuiTextures(Canvas2d.guiTextures, Canvas2d.images, Canvas2d.free, Canvas2d.frame);
  },
});
