// Before the program starts: the page is wired up and the data files are
// fetched from beside the page into the program's current directory. A file
// that cannot be fetched is left out, so that the program's own start-up
// check finds it missing and says so.
var kvzDataFiles = ['C14.FNT', 'PITANJA.DAT', 'OPANAK.IMG', 'MERAC.IMG'];
// Where the ranking list is kept in the browser's storage.
var kvzListKey = 'kvizotek/lista.dat';

Module['preRun'] = [function() {
  KVZ.start();
  document.body.dataset.state = 'loading';
  try {
    var stored = localStorage.getItem(kvzListKey);
    if (stored !== null) {
      var bytes = new Uint8Array(stored.length);
      for (var i = 0; i < stored.length; ++i) bytes[i] = stored.charCodeAt(i) & 0xFF;
      FS.writeFile('lista.dat', bytes);
    }
  } catch (e) {
    // No storage: the list starts empty, as with no file.
  }
  addRunDependency('kvizotek-data');
  Promise.all(kvzDataFiles.map(function(name) {
    return fetch(name, {cache: 'no-cache'})
      .then(function(response) { return response.ok ? response.arrayBuffer() : null; })
      .catch(function() { return null; })
      .then(function(data) { if (data) FS.writeFile(name, new Uint8Array(data)); });
  })).then(function() {
    document.body.dataset.state = 'running';
    removeRunDependency('kvizotek-data');
  });
}];

Module['postRun'] = [];

// The list the program wrote, into the browser's storage.
function kvzStoreList() {
  try {
    var bytes = FS.readFile('lista.dat');
    var text = '';
    for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
    localStorage.setItem(kvzListKey, text);
  } catch (e) {
  }
}

Module['onAbort'] = function(what) {
  var text = document.getElementById('text');
  text.hidden = false;
  document.getElementById('screen').hidden = true;
  text.textContent = '\nKVIZOTEK: ' + what + '\n';
  document.body.dataset.state = 'ended';
};
