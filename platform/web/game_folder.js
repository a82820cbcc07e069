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
    // Writes made while the page filled the copy are not changes. (Every
    // file node takes its operations from MEMFS.ops_table.file.)
    watch: function() {
      if (!MEMFS.ops_table) return;
      var file = MEMFS.ops_table.file;
      var write = file.stream.write;
      file.stream.write = function(stream) {
        stream.node.changed = true;
        return write.apply(this, arguments);
      };
      var setattr = file.node.setattr;
      file.node.setattr = function(node, attr) {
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
    // A call that waited for the folder is made again, with the same
    // arguments, when the program resumes: then it only takes the answer.
    resuming: function() {
      return Asyncify.state === Asyncify.State.Rewinding;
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
    if (GameFolder.resuming()) return GameFolder.sendBack(null);
    var stream = FS.getStream(fd);
    if (!stream) return {{{ cDefine('EBADF') }}};
    return GameFolder.sendFile(stream.node);
  },

  __syscall_fdatasync__deps: ['$GameFolder'],
  __syscall_fdatasync: function(fd) {
    if (GameFolder.resuming()) return -GameFolder.sendBack(null);
    var stream = FS.getStream(fd);
    if (!stream) return -{{{ cDefine('EBADF') }}};
    return -GameFolder.sendFile(stream.node);
  },

  fd_close__deps: ['$GameFolder'],
  fd_close__sig: 'ii',
  fd_close: function(fd) {
    if (GameFolder.resuming()) return GameFolder.sendBack(null);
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

  __syscall_rename__deps: ['$GameFolder'],
  __syscall_rename: function(oldPath, newPath) {
    if (GameFolder.resuming()) return -GameFolder.sendBack(null);
    var from, to;
    try {
      from = PATH_FS.resolve(SYSCALLS.getStr(oldPath));
      to = PATH_FS.resolve(SYSCALLS.getStr(newPath));
      FS.rename(from, to);
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    }
    var fromName = GameFolder.nameOf(from);
    var toName = GameFolder.nameOf(to);
    if (fromName === null && toName === null) return 0;
    var node = FS.lookupPath(to).node;
    var bytes = FS.isFile(node.mode) ? GameFolder.bytesOf(node) : null;
    return -GameFolder.sendBack(function() {
      return GameFolder.folder().rename(fromName, toName, bytes).then(function() {
        node.changed = false;
      });
    });
  },

  // Removing a file or a directory, and making one.
  $GameFolderChange__deps: ['$GameFolder'],
  $GameFolderChange: function(path, change, send) {
    if (GameFolder.resuming()) return -GameFolder.sendBack(null);
    try {
      path = PATH_FS.resolve(SYSCALLS.getStr(path));
      change(path);
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    }
    var name = GameFolder.nameOf(path);
    if (name === null) return 0;
    return -GameFolder.sendBack(function() { return send(GameFolder.folder(), name); });
  },

  __syscall_unlink__deps: ['$GameFolderChange'],
  __syscall_unlink: function(path) {
    return GameFolderChange(path, function(p) { FS.unlink(p); },
                            function(folder, name) { return folder.remove(name); });
  },

  __syscall_rmdir__deps: ['$GameFolderChange'],
  __syscall_rmdir: function(path) {
    return GameFolderChange(path, function(p) { FS.rmdir(p); },
                            function(folder, name) { return folder.remove(name); });
  },

  __syscall_mkdir__deps: ['$GameFolderChange'],
  __syscall_mkdir: function(path, mode) {
    return GameFolderChange(path, function(p) { FS.mkdir(p, mode, 0); },
                            function(folder, name) { return folder.makeDirectory(name); });
  },
};

mergeInto(LibraryManager.library, LibraryGameFolder);
