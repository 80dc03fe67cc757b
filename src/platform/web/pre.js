// Before the program starts: the page's loader (loader.js, in index.html)
// has begun every download and the program's compilation; the program
// starts once it is compiled and the data files have come.
Module['instantiateWasm'] = function(imports, receive) {
  kvzLoad.program.then(function(module) {
    return WebAssembly.instantiate(module, imports).then(function(instance) { receive(instance, module); });
  }).catch(function() {
    kvzLoad.fail('kvizotek.wasm');
  });
  return {};
};

Module['preRun'] = [function() {
  KVZ.start();
  KVZ.files = kvzLoad.files;
  document.body.dataset.state = 'loading';
  addRunDependency('kvizotek-data');
  kvzLoad.data.then(function() {
    kvzLoad.done = true;
    clearTimeout(kvzLoad.patience);
    if (!kvzLoad.failed) kvzLoad.element('notice').hidden = true;
    kvzLoad.element('loading').hidden = true;
    document.body.dataset.state = 'running';
    removeRunDependency('kvizotek-data');
  });
}];

Module['onAbort'] = function(what) {
  var text = document.getElementById('text');
  text.hidden = false;
  document.getElementById('screen').hidden = true;
  document.getElementById('loading').hidden = true;
  text.textContent = '\nKVIZOTEK: ' + what + '\n';
  kvzLoad.tell(kvzTexts.stopped);
  document.body.dataset.state = 'ended';
};
