// Before the program starts: the page is wired up and the data files are
// fetched from beside the page into the program's current directory. A file
// that cannot be fetched is left out, so that the program's own start-up
// check finds it missing and says so.
var kvzDataFiles = ['C14.FNT', 'PITANJA.DAT', 'OPANAK.IMG', 'MERAC.IMG'];
Module['preRun'] = [function() {
  KVZ.start();
  document.body.dataset.state = 'loading';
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

Module['onAbort'] = function(what) {
  var text = document.getElementById('text');
  text.hidden = false;
  document.getElementById('screen').hidden = true;
  text.textContent = '\nKVIZOTEK: ' + what + '\n';
  document.body.dataset.state = 'ended';
};
