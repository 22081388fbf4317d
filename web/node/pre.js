// Node glue of the interpreter's WebAssembly build.
if (typeof process === 'object' && process.versions && process.versions.node) {
  // The .wasm of the same name beside this file is read directly: the
  // fetch() of newer Node versions cannot load a file path.
  Module['wasmBinary'] = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
  // The standard streams count as terminals only where Node's are (a file
  // or pipe gets plain text, as in the native build).
  Module['onRuntimeInitialized'] = function () {
    var tty = require('tty');
    for (var fd = 0; fd < 3; fd++) {
      if (typeof FS !== 'undefined' && FS.streams[fd] && !tty.isatty(fd)) FS.streams[fd].tty = false;
    }
  };
}
