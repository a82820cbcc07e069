// The game folder on a page: the program works on a copy of it in the
// in-memory file system, under Module.gameFolder.root, and every change it
// makes there goes back to the player's folder before the call that made it
// returns: a file's bytes when it is flushed or closed after a write, a
// rename, a removal, a new directory. When the folder does not take the
// change the call fails with EIO, so the program reports a failed write.
//
// Module.gameFolder is the page's: { root, write(name, bytes),
// rename(from, to, bytes), remove(name), makeDirectory(name) }, names
// relative to the folder with '/' between parts, each returning a promise.

var LibraryGameFolder = {
  $GameFolder__deps: ['$FS', '$MEMFS'],
  $GameFolder__postset: 'addOnPreMain(function() { GameFolder.watch(); });',
  $GameFolder: {
    // Writes made while the page filled the copy are not changes.
    watch: function() {
      var write = MEMFS.stream_ops.write;
      MEMFS.stream_ops.write = function(stream) {
        stream.node.changed = true;
        return write.apply(this, arguments);
      };
      var setattr = MEMFS.node_ops.setattr;
      MEMFS.node_ops.setattr = function(node, attr) {
        if (attr.size !== undefined) node.changed = true;
        return setattr.apply(this, arguments);
      };
    },
    folder: function() {
      return Module['gameFolder'] || null;
    },
    // The name inside the folder, or null for a path outside it.
    nameOf: function(path) {
      var folder = GameFolder.folder();
      if (!folder) return null;
      var root = folder.root.replace(/\/$/, '') + '/';
      path = PATH_FS.resolve(path);
      return path.indexOf(root) === 0 && path.length > root.length ? path.substr(root.length)
                                                                   : null;
    },
    bytesOf: function(node) {
      var contents = node.contents || new Uint8Array(0);
      return new Uint8Array(contents.subarray(0, node.usedBytes));
    },
    // Runs the folder's side of a change; 0 once it is there, EIO otherwise.
    sendBack: function(change) {
      return Asyncify.handleAsync(function() {
        return change().then(function() { return 0; }, function(error) {
          err('game folder: ' + error);
          return {{{ cDefine('EIO') }}};
        });
      });
    },
    // The file's bytes to the folder, when it changed since they last went.
    sendFile: function(node) {
      if (!node.changed) return 0;
      var name = GameFolder.nameOf(FS.getPath(node));
      if (name === null) return 0;
      var bytes = GameFolder.bytesOf(node);
      return GameFolder.sendBack(function() {
        return GameFolder.folder().write(name, bytes).then(function() { node.changed = false; });
      });
    },
  },

  fd_sync__deps: ['$GameFolder'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream = FS.getStream(fd);
    if (!stream) return {{{ cDefine('EBADF') }}};
    return GameFolder.sendFile(stream.node);
  },

  __syscall_fdatasync__deps: ['$GameFolder'],
  __syscall_fdatasync: function(fd) {
    var stream = FS.getStream(fd);
    if (!stream) return -{{{ cDefine('EBADF') }}};
    return -GameFolder.sendFile(stream.node);
  },

  fd_close__deps: ['$GameFolder'],
  fd_close__sig: 'ii',
  fd_close: function(fd) {
    var stream = FS.getStream(fd);
    if (!stream) return {{{ cDefine('EBADF') }}};
    var node = stream.node;
    try {
      FS.close(stream);
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
    // A file removed while open has nothing to go back.
    if (!node.parent || FS.isRoot(node) || !FS.isFile(node.mode)) return 0;
    try {
      if (FS.lookupNode(node.parent, node.name) !== node) return 0;
    } catch (e) {
      return 0;
    }
    return GameFolder.sendFile(node);
  },

  __syscall_renameat__deps: ['$GameFolder'],
  __syscall_renameat: function(olddirfd, oldpath, newdirfd, newpath) {
    try {
      oldpath = SYSCALLS.calculateAt(olddirfd, SYSCALLS.getStr(oldpath));
      newpath = SYSCALLS.calculateAt(newdirfd, SYSCALLS.getStr(newpath));
      FS.rename(oldpath, newpath);
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    }
    var from = GameFolder.nameOf(oldpath);
    var to = GameFolder.nameOf(newpath);
    if (from === null && to === null) return 0;
    var node = FS.lookupPath(newpath).node;
    var bytes = FS.isFile(node.mode) ? GameFolder.bytesOf(node) : null;
    return -GameFolder.sendBack(function() {
      return GameFolder.folder().rename(from, to, bytes).then(function() { node.changed = false; });
    });
  },

  __syscall_unlinkat__deps: ['$GameFolder'],
  __syscall_unlinkat: function(dirfd, path, flags) {
    try {
      path = SYSCALLS.calculateAt(dirfd, SYSCALLS.getStr(path));
      if (flags === 0) {
        FS.unlink(path);
      } else if (flags === {{{ cDefine('AT_REMOVEDIR') }}}) {
        FS.rmdir(path);
      } else {
        return -{{{ cDefine('EINVAL') }}};
      }
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    }
    var name = GameFolder.nameOf(path);
    if (name === null) return 0;
    return -GameFolder.sendBack(function() { return GameFolder.folder().remove(name); });
  },

  __syscall_mkdirat__deps: ['$GameFolder'],
  __syscall_mkdirat: function(dirfd, path, mode) {
    try {
      path = SYSCALLS.calculateAt(dirfd, SYSCALLS.getStr(path));
      var made = SYSCALLS.doMkdir(path, mode);
      if (made !== 0) return made;
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    }
    var name = GameFolder.nameOf(path);
    if (name === null) return 0;
    return -GameFolder.sendBack(function() { return GameFolder.folder().makeDirectory(name); });
  },
};

mergeInto(LibraryManager.library, LibraryGameFolder);
