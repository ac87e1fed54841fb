// WebGL2 for the renderer (webgl_renderer.cpp): one shader, premultiplied alpha, textures by
// handle. Pictures are fetched and decoded by the browser when first drawn and freed when they
// have not been drawn for a while or, least recently drawn first, above the budget. A lost context is rebuilt when it is restored:
// pictures decode again, glyph pages and GUI textures upload again.
// The last frame is kept (kept_frame.js), so a new one redraws only what changed: the canvas's
// buffer is preserved between frames (a framebuffer of our own copied to the canvas each frame cost 1.1 to
// 2.9 times as much CPU in Chromium, WebKit and Firefox, and 4 bytes a pixel more).
mergeInto(LibraryManager.library, {
  $WebGl: {
    gl: null, program: null, buffer: null, uTransform: null,
    textures: [null],  // handle -> {tex, bytes, used, kind}
    pictures: {},      // picture id -> handle, 0 while it decodes, -1 when it failed
    failed: {},        // picture id that failed -> the last frame that asked for it
    pages: {},         // glyph page -> handle
    guiTextures: {},   // serial -> {handle, version}
    white: 0, maxTexture: 4096, frame: 0, lost: false,
    showedPicture: 0,  // 1 once a frame drew a picture, 2 once that was marked
    edges: {},         // picture id -> the average colour of its edges, [r, g, b] from 0 to 1
    // The colour along a picture's edges, from a tiny copy of it: what the letterbox bands
    // continue when the picture is the scene's backdrop.
    edgeColour: function(bitmap) {
      var n = 8, c = WebGl.sampler || (WebGl.sampler = document.createElement('canvas'));
      c.width = c.height = n;
      var g = c.getContext('2d', {willReadFrequently: true});
      g.clearRect(0, 0, n, n);
      g.drawImage(bitmap, 0, 0, n, n);
      var d = g.getImageData(0, 0, n, n).data, sum = [0, 0, 0], count = 0;
      for (var y = 0; y < n; y++) {
        for (var x = 0; x < n; x++) {
          if (x !== 0 && y !== 0 && x !== n - 1 && y !== n - 1) continue;
          var i = (y * n + x) * 4;
          sum[0] += d[i]; sum[1] += d[i + 1]; sum[2] += d[i + 2];
          count++;
        }
      }
      return sum.map(function(v) { return v / count / 255; });
    },
    setup: function() {
      var gl = WebGl.gl;
      function shader(type, source) {
        var s = gl.createShader(type);
        gl.shaderSource(s, source);
        gl.compileShader(s);
        return s;
      }
      var p = gl.createProgram();
      gl.attachShader(p, shader(gl.VERTEX_SHADER, '#version 300 es\n' +
        'in vec2 pos; in vec2 uv; in vec4 color; uniform vec2 size; out vec2 vUv; out vec4 vColor;\n' +
        'void main() { vUv = uv; vColor = color; gl_Position = vec4(pos / size * vec2(2.0, -2.0) + vec2(-1.0, 1.0), 0.0, 1.0); }'));
      gl.attachShader(p, shader(gl.FRAGMENT_SHADER, '#version 300 es\nprecision mediump float;\n' +
        'in vec2 vUv; in vec4 vColor; uniform sampler2D tex; out vec4 outColor;\n' +
        'void main() { outColor = texture(tex, vUv) * vColor; }'));
      gl.bindAttribLocation(p, 0, 'pos');
      gl.bindAttribLocation(p, 1, 'uv');
      gl.bindAttribLocation(p, 2, 'color');
      gl.linkProgram(p);
      gl.useProgram(p);
      WebGl.program = p;
      WebGl.uSize = gl.getUniformLocation(p, 'size');
      WebGl.buffer = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, WebGl.buffer);
      gl.enableVertexAttribArray(0);
      gl.enableVertexAttribArray(1);
      gl.enableVertexAttribArray(2);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 32, 0);
      gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 32, 8);
      gl.vertexAttribPointer(2, 4, gl.FLOAT, false, 32, 16);
      gl.enable(gl.BLEND);
      gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      gl.enable(gl.SCISSOR_TEST);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
      WebGl.textures = [null];
      WebGl.pictures = {};
      WebGl.failed = {};
      WebGl.pages = {};
      WebGl.guiTextures = {};
      WebGl.maxTexture = gl.getParameter(gl.MAX_TEXTURE_SIZE);
      KeptFrame.lose();
      WebGl.white = WebGl.upload(new Uint8Array([255, 255, 255, 255]), 1, 1, 'white');
    },
    // A decoded picture into its texture: the handle.
    uploadPicture: function(id, bitmap) {
      if (!WebGl.edges[id]) WebGl.edges[id] = WebGl.edgeColour(bitmap);
      var gl = WebGl.gl, h = WebGl.newTexture('picture', bitmap.width * bitmap.height * 4);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
      bitmap.close();
      WebGl.pictures[id] = h;
      return h;
    },
    newTexture: function(kind, bytes) {
      var gl = WebGl.gl, tex = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, tex);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      WebGl.textures.push({tex: tex, bytes: bytes, used: WebGl.frame, kind: kind});
      return WebGl.textures.length - 1;
    },
    upload: function(rgba, w, h, kind) {
      var gl = WebGl.gl, handle = WebGl.newTexture(kind, w * h * 4);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
      return handle;
    },
    free: function(handle) {
      var t = WebGl.textures[handle];
      if (t) WebGl.gl.deleteTexture(t.tex);
      WebGl.textures[handle] = null;
    },
  },

  re_gl_open__deps: ['$WebGl', '$WebGlyphs', '$KeptFrame'],
  re_gl_open: function() {
    var canvas = Module['canvas'];
    Module['presents'] = function() { return WebGl.frame; };
    // For the browser test: each glyph page's letters, its pixels across (0 while let go) and
    // whether it has a texture.
    Module['glyphPages'] = function() {
      return WebGlyphs.pages.map(function(p, i) {
        return {letters: p.letters.length, pixels: p.canvas ? p.canvas.width : 0, texture: !!WebGl.textures[WebGl.pages[i]]};
      });
    };
    // For the browser test: how many pictures are loaded, on their way, and failed (waiting to
    // be asked again).
    Module['pictures'] = function() {
      var out = {loaded: 0, loading: 0, failed: 0};
      for (var id in WebGl.pictures) {
        var h = WebGl.pictures[id];
        if (h === -1) out.failed++; else if (h === 0) out.loading++; else out.loaded++;
      }
      return out;
    };
    Module['textureBytes'] = function() {
      return WebGl.textures.reduce(function(sum, t) { return sum + (t ? t.bytes : 0); }, 0);
    };
    KeptFrame.expose(function() { return WebGl.frame; });
    // For the browser test: the kept frame's pixels, as the last frame left them.
    Module['keptPixels'] = function() {
      var gl = WebGl.gl, w = KeptFrame.width, h = KeptFrame.height, out = new Uint8Array(w * h * 4);
      gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, out);
      return out;
    };
    // The page made the context while the module downloaded (boot.js) with these same
    // attributes; the canvas keeps its pixels so a frame redraws only what changed.
    var gl = canvas.getContext('webgl2', Object.assign({alpha: false, antialias: false, premultipliedAlpha: true},
                                                       Module['glAttributes'], {preserveDrawingBuffer: true}));
    if (!gl) return 0;
    WebGl.gl = gl;
    canvas.addEventListener('webglcontextlost', function(e) {
      e.preventDefault();  // asks the browser to restore it
      WebGl.lost = true;
      KeptFrame.lose();
    });
    canvas.addEventListener('webglcontextrestored', function() {
      WebGl.lost = false;
      WebGl.setup();
      WebGlyphs.markAllDirty();
      KeptFrame.drawAgain();
    });
    // Pictures that failed (no network, say) are asked again as soon as it returns.
    window.addEventListener('online', function() {
      for (var id in WebGl.failed) delete WebGl.pictures[id];
      WebGl.failed = {};
      KeptFrame.drawAgain();
    });
    WebGl.setup();
    return 1;
  },

  re_gl_begin__deps: ['$WebGl', '$WebGlyphs', '$KeptFrame'],
  re_gl_begin: function(w, h, glyphScale) {
    var gl = WebGl.gl;
    WebGl.frame++;
    if (WebGl.lost) return 0;
    WebGlyphs.setScale(glyphScale, WebGl.maxTexture);
    gl.viewport(0, 0, w, h);
    gl.uniform2f(WebGl.uSize, w, h);
    return KeptFrame.begin(w, h);
  },

  re_gl_area__deps: ['$WebGl', '$KeptFrame'],
  re_gl_area: function(x, y, w, h) {
    var gl = WebGl.gl, band = KeptFrame.band;
    if (WebGl.lost) return;
    gl.scissor(x, KeptFrame.height - y - h, w, h);
    KeptFrame.areaPixels += w * h;
    gl.clearColor(band[0], band[1], band[2], 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
  },

  re_gl_band__deps: ['$WebGl', '$KeptFrame'],
  re_gl_band: function(id, r, g, b) {
    var c = [r, g, b];
    if (id >= 0) {
      var e = WebGl.edges[id];
      if (!e) return;  // not decoded yet: the bands keep their colour until it is
      c = [e[0] * r, e[1] * g, e[2] * b];
    }
    KeptFrame.showBand(c);
  },

  re_gl_picture__deps: ['$WebGl', '$KeptFrame'],
  re_gl_picture: function(id, urlPtr) {
    if (WebGl.lost) return 0;
    var handle = WebGl.pictures[id];
    if (handle === -1) {
      // A picture that failed is asked again on the next view that needs it: one it was not
      // drawn in just before (a view that keeps drawing does not ask again every frame).
      var asked = WebGl.failed[id];
      WebGl.failed[id] = WebGl.frame;
      if (WebGl.frame - asked <= 1) return 0;
      delete WebGl.failed[id];
      handle = undefined;
    }
    if (handle === undefined) {
      var url = UTF8ToString(urlPtr), early = RoomescapeContent.takePicture(url);
      // Decoded before the game ran (the first scene's): on the screen in this very frame.
      if (early && early.bitmap) return WebGl.uploadPicture(id, early.bitmap);
      WebGl.pictures[id] = 0;
      (early ? early.promise : RoomescapeContent.loadPicture(url)).then(function(bitmap) {
        if (WebGl.lost || WebGl.pictures[id] !== 0) { bitmap.close(); return; }
        WebGl.uploadPicture(id, bitmap);
        KeptFrame.lose();  // drawn as nothing where it shows: the next frame is whole
        // A resting game draws it now: it looks at nothing by itself.
        KeptFrame.drawAgain();
      }).catch(function(e) {
        console.error('picture ' + url + ': ' + e);
        if (WebGl.pictures[id] !== 0) return;  // the context was rebuilt meanwhile
        WebGl.pictures[id] = -1;
        WebGl.failed[id] = WebGl.frame;
      });
      return 0;
    }
    var t = WebGl.textures[handle];
    if (!t) return 0;
    t.used = WebGl.frame;
    return handle;
  },

  re_gl_page__deps: ['$WebGl', '$WebGlyphs'],
  re_gl_page: function(page) {
    if (WebGl.lost) return 0;
    var canvas = WebGlyphs.canvas(page);
    if (!canvas) return 0;
    var gl = WebGl.gl, handle = WebGl.pages[page], t = WebGl.textures[handle], bytes = canvas.width * canvas.height * 4;
    if (t && t.bytes !== bytes) {  // written again at another resolution
      WebGl.free(handle);
      t = null;
    }
    if (!t) {
      handle = WebGl.newTexture('page', bytes);
      WebGl.pages[page] = handle;
      WebGlyphs.pages[page].dirty = true;
      t = WebGl.textures[handle];
    }
    t.used = WebGl.frame;
    if (WebGlyphs.pages[page].dirty) {
      gl.bindTexture(gl.TEXTURE_2D, t.tex);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, canvas);
      WebGlyphs.pages[page].dirty = false;
    }
    return handle;
  },

  re_gl_gui_texture__deps: ['$WebGl'],
  re_gl_gui_texture: function(serialLow, serialHigh, versionLow, versionHigh, w, h, rgbPtr) {
    if (WebGl.lost) return 0;
    var key = serialLow + ':' + serialHigh, version = versionLow + ':' + versionHigh;
    var entry = WebGl.guiTextures[key], gl = WebGl.gl;
    if (!entry || !WebGl.textures[entry.handle]) {
      entry = {handle: WebGl.newTexture('gui', w * h * 3), version: null};
      WebGl.guiTextures[key] = entry;
    }
    var t = WebGl.textures[entry.handle];
    t.used = WebGl.frame;
    if (entry.version !== version) {
      gl.bindTexture(gl.TEXTURE_2D, t.tex);
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, w, h, 0, gl.RGB, gl.UNSIGNED_BYTE, HEAPU8.subarray(rgbPtr, rgbPtr + w * h * 3));
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);
      entry.version = version;
    }
    return entry.handle;
  },

  re_gl_white__deps: ['$WebGl'],
  re_gl_white: function() { return WebGl.lost ? 0 : WebGl.white; },

  re_gl_draw__deps: ['$WebGl'],
  re_gl_draw: function(handle, verticesPtr, count, x, y, w, h) {
    var t = WebGl.textures[handle];
    if (WebGl.lost || !t) return;
    var gl = WebGl.gl;
    if (t.kind === 'picture' && !WebGl.showedPicture) WebGl.showedPicture = 1;
    gl.scissor(x, y, w, h);
    gl.bindTexture(gl.TEXTURE_2D, t.tex);
    gl.bufferData(gl.ARRAY_BUFFER, HEAPF32.subarray(verticesPtr >> 2, (verticesPtr >> 2) + count * 8), gl.STREAM_DRAW);
    gl.drawArrays(gl.TRIANGLES, 0, count);
  },

  re_gl_end__deps: ['$WebGl', '$WebGlyphs', '$TextureBudget'],
  re_gl_end: function(budget) {
    // The first frame that shows a picture is marked once it is on the screen, in the next
    // animation frame (as the benchmark's bare page marks its own).
    if (WebGl.showedPicture === 1) {
      WebGl.showedPicture = 2;
      requestAnimationFrame(function() { performance.mark('roomescape-first-picture'); });
    }
    TextureBudget.trimPictures(WebGl.pictures, WebGl.textures, WebGl.free, WebGl.frame, budget);
    // Glyph pages no label has drawn for as long go too, texture and pixels: a page drawn
    // again is written again from its letters.
    for (var page in WebGl.pages) {
      var g = WebGl.textures[WebGl.pages[page]];
      if (g && WebGl.frame - g.used > 120) {
        WebGl.free(WebGl.pages[page]);
        delete WebGl.pages[page];
        WebGlyphs.release(+page);
      }
    }
    TextureBudget.trimGuiTextures(WebGl.guiTextures, WebGl.textures, WebGl.free, WebGl.frame);
  },
});
