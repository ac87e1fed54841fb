// The game's files in the browser: the content the page lays out (content.js), read-only, held
// in memory. The game opens, reads, lists and stats them and nothing more, so these few calls
// stand in for emscripten's whole file system, whose code was a third of the module's glue (and
// the glue comes before the first picture).
mergeInto(LibraryManager.library, {
  $WebFiles__postset: 'Module["files"] = WebFiles;',
  $WebFiles: {
    files: {},            // path -> bytes
    dirs: {'/': []},      // path -> the names in it
    ids: {'/': 1},        // path -> inode number
    next: 2,
    open: [],             // fd - 3 -> {path, at, names}
    // A normal absolute path: no '.', '..' or doubled or trailing slashes.
    normal: function(path) {
      var out = [];
      path.split('/').forEach(function(part) {
        if (part === '..') out.pop();
        else if (part && part !== '.') out.push(part);
      });
      return '/' + out.join('/');
    },
    parent: function(path) { return path.slice(0, path.lastIndexOf('/')) || '/'; },
    mkdirs: function(dir) {
      if (WebFiles.dirs[dir]) return;
      var up = WebFiles.parent(dir);
      WebFiles.mkdirs(up);
      WebFiles.dirs[dir] = [];
      WebFiles.ids[dir] = WebFiles.next++;
      WebFiles.dirs[up].push(dir.slice(up.length === 1 ? 1 : up.length + 1));
    },
    // Lays a file at `path` (its folders made as needed); a second call replaces its bytes.
    add: function(path, bytes) {
      path = WebFiles.normal(path);
      var dir = WebFiles.parent(path);
      WebFiles.mkdirs(dir);
      if (!(path in WebFiles.files)) {
        WebFiles.ids[path] = WebFiles.next++;
        WebFiles.dirs[dir].push(path.slice(dir.length === 1 ? 1 : dir.length + 1));
      }
      WebFiles.files[path] = bytes;
    },
    stat: function(path, buf) {
      path = WebFiles.normal(path);
      var file = WebFiles.files[path], dir = WebFiles.dirs[path];
      if (!file && !dir) return -{{{ cDefine('ENOENT') }}};
      HEAPU8.fill(0, buf, buf + {{{ C_STRUCTS.stat.__size__ }}});
      {{{ makeSetValue('buf', C_STRUCTS.stat.__st_ino_truncated, 'WebFiles.ids[path]', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_mode, 'dir ? 0x41ed : 0x8124', 'i32') }}};  // drwxr-xr-x, -r--r--r--
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_nlink, '1', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_size, 'dir ? 4096 : file.length', 'i64') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_blksize, '4096', 'i32') }}};
      {{{ makeSetValue('buf', C_STRUCTS.stat.st_ino, 'WebFiles.ids[path]', 'i64') }}};
      return 0;
    },
    stream: function(fd) { return WebFiles.open[fd - 3]; },
  },

  __syscall_open__deps: ['$WebFiles'],
  __syscall_open: function(path, flags, varargs) {
    path = WebFiles.normal(UTF8ToString(path));
    if (flags & 3) return -{{{ cDefine('EACCES') }}};  // read only
    var dir = WebFiles.dirs[path];
    if (!dir && !(path in WebFiles.files)) return -{{{ cDefine('ENOENT') }}};
    if ((flags & {{{ cDefine('O_DIRECTORY') }}}) && !dir) return -{{{ cDefine('ENOTDIR') }}};
    var fd = WebFiles.open.indexOf(null);
    if (fd < 0) fd = WebFiles.open.length;
    WebFiles.open[fd] = {path: path, at: 0, names: dir ? ['.', '..'].concat(dir) : null};
    return fd + 3;
  },
  fd_close__deps: ['$WebFiles'],
  fd_close: function(fd) {
    if (!WebFiles.stream(fd)) return {{{ cDefine('EBADF') }}};
    WebFiles.open[fd - 3] = null;
    return 0;
  },
  fd_read__deps: ['$WebFiles'],
  fd_read: function(fd, iov, iovcnt, pnum) {
    var s = WebFiles.stream(fd);
    if (!s) return {{{ cDefine('EBADF') }}};
    if (s.names) return {{{ cDefine('EISDIR') }}};
    var bytes = WebFiles.files[s.path], total = 0;
    for (var i = 0; i < iovcnt; i++) {
      var ptr = {{{ makeGetValue('iov', 'i * 8', 'i32') }}}, len = {{{ makeGetValue('iov', 'i * 8 + 4', 'i32') }}};
      var part = bytes.subarray(s.at, s.at + len);
      HEAPU8.set(part, ptr);
      s.at += part.length;
      total += part.length;
      if (part.length < len) break;
    }
    {{{ makeSetValue('pnum', 0, 'total', 'i32') }}};
    return 0;
  },
  __syscall_stat64__deps: ['$WebFiles'],
  __syscall_stat64: function(path, buf) { return WebFiles.stat(UTF8ToString(path), buf); },
  __syscall_lstat64__deps: ['$WebFiles'],
  __syscall_lstat64: function(path, buf) { return WebFiles.stat(UTF8ToString(path), buf); },
  __syscall_fstat64__deps: ['$WebFiles'],
  __syscall_fstat64: function(fd, buf) {
    var s = WebFiles.stream(fd);
    return s ? WebFiles.stat(s.path, buf) : -{{{ cDefine('EBADF') }}};
  },
  __syscall_fstatat64__deps: ['$WebFiles'],
  __syscall_fstatat64: function(dirfd, path, buf, flags) {
    path = UTF8ToString(path);
    if (path[0] !== '/') {
      var base = dirfd === {{{ cDefine('AT_FDCWD') }}} ? {path: '/'} : WebFiles.stream(dirfd);
      if (!base) return -{{{ cDefine('EBADF') }}};
      path = base.path + '/' + path;
    }
    return WebFiles.stat(path, buf);
  },
  __syscall_getdents64__deps: ['$WebFiles'],
  __syscall_getdents64: function(fd, dirp, count) {
    var s = WebFiles.stream(fd);
    if (!s) return -{{{ cDefine('EBADF') }}};
    if (!s.names) return -{{{ cDefine('ENOTDIR') }}};
    var size = {{{ C_STRUCTS.dirent.__size__ }}}, pos = 0;
    while (s.at < s.names.length && pos + size <= count) {
      var name = s.names[s.at], full = name === '.' ? s.path : name === '..' ? WebFiles.parent(s.path) :
        (s.path === '/' ? '/' : s.path + '/') + name;
      var at = dirp + pos;
      {{{ makeSetValue('at', C_STRUCTS.dirent.d_ino, 'WebFiles.ids[full]', 'i64') }}};
      {{{ makeSetValue('at', C_STRUCTS.dirent.d_off, '(s.at + 1) * size', 'i64') }}};
      {{{ makeSetValue('at', C_STRUCTS.dirent.d_reclen, 'size', 'i16') }}};
      {{{ makeSetValue('at', C_STRUCTS.dirent.d_type, 'WebFiles.dirs[full] ? 4 : 8', 'i8') }}};  // DT_DIR, DT_REG
      stringToUTF8(name, at + {{{ C_STRUCTS.dirent.d_name }}}, 256);
      pos += size;
      s.at++;
    }
    return pos;
  },
});
