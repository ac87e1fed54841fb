// The least a web game's first frame costs: a minimal wasm module that fetches one picture,
// draws it with WebGL2 and marks the moment. The benchmark sets the game's page against it.
#include <emscripten/emscripten.h>

// The body is JavaScript. The call returns once the fetch is started, and the drawing happens
// later in the promise callbacks. The canvas gets its size in device pixels before the context is
// made, so the default viewport covers all of it.
EM_JS(void, draw_one_picture, (void), {
    var canvas = document.getElementById('bare');
    var dpr = window.devicePixelRatio || 1;
    canvas.width = canvas.clientWidth * dpr;
    canvas.height = canvas.clientHeight * dpr;
    var gl = canvas.getContext('webgl2');
    fetch('picture.webp').then(function(r) { return r.blob(); }).then(function(b) {
        return createImageBitmap(b);
    }).then(function(bitmap) {
        var vs = gl.createShader(gl.VERTEX_SHADER), fs = gl.createShader(gl.FRAGMENT_SHADER), p = gl.createProgram();
        // The negative y factor turns the picture upright: pos.y = 1, the top edge, maps to uv.y =
        // 0, the bitmap's first row.
        gl.shaderSource(vs, '#version 300 es\nin vec2 pos; out vec2 uv; void main() { uv = pos * vec2(0.5, -0.5) + 0.5; gl_Position = vec4(pos, 0, 1); }');
        gl.shaderSource(fs, '#version 300 es\nprecision mediump float; in vec2 uv; uniform sampler2D t; out vec4 c; void main() { c = texture(t, uv); }');
        gl.compileShader(vs);
        gl.compileShader(fs);
        gl.attachShader(p, vs);
        gl.attachShader(p, fs);
        gl.linkProgram(p);
        gl.useProgram(p);
        gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
        gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1]), gl.STATIC_DRAW);
        gl.enableVertexAttribArray(0);
        gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
        gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
        // The default minifying filter needs mipmaps; with only level 0 uploaded the texture would
        // be incomplete and sample as black.
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        gl.drawArrays(gl.TRIANGLES, 0, 6);
        requestAnimationFrame(function() { performance.mark('bare-first-frame'); });
    });
});

int main(void) {
    draw_one_picture();
    return 0;
}
