// Before the program starts: its code and its data files are fetched side by
// side from beside the page, with the share loaded on the page. A file that
// does not arrive, or a load that takes too long, is told in words with a
// button to try again; a data file missing is also left for the program's
// own start-up check to report on its text screen.
var kvzDataFiles = ['C14.FNT', 'PITANJA.DAT', 'OPANAK.IMG', 'MERAC.IMG'];
// Past this the page says the load takes too long (and goes on loading).
var kvzLoadPatienceMs = 20000;
// The program's exit status after a start-up failure.
var kvzStartUpFailed = 1;
var kvzTexts = {
  loading: 'Учитава се… ',
  fileFailed: function(name) { return 'Игра се није учитала: датотека ' + name + ' није стигла. Проверите везу и покушајте поново.'; },
  tooLong: 'Учитавање траје предуго. Проверите везу и покушајте поново.',
  startFailed: 'Игра није могла да почне: њене датотеке нису исправне. Покушајте поново.',
  stopped: 'Игра је стала због грешке. Покушајте поново.',
};

// The site's version, from this script's own address (kvizotek.js?v=...):
// every file is asked for with it, so that no cache mixes two versions.
var kvzVersion = (function() {
  var script = document.currentScript;
  var match = script && /[?&]v=([^&#]+)/.exec(script.src);
  return match ? match[1] : '';
})();
function kvzVersioned(name) { return kvzVersion ? name + '?v=' + kvzVersion : name; }

var kvzLoad = {
  shares: {},  // by file: [bytes so far, bytes in all (0 while unknown)]
  failed: null,
  files: {},
  done: false,

  element: function(id) { return document.getElementById(id); },

  showProgress: function() {
    var got = 0, all = 0, known = true;
    for (var name in kvzLoad.shares) {
      got += kvzLoad.shares[name][0];
      all += kvzLoad.shares[name][1];
      if (!kvzLoad.shares[name][1]) known = false;
    }
    var share = known && all > 0 ? Math.min(100, Math.floor(got * 100 / all)) : 0;
    kvzLoad.element('loading').textContent = kvzTexts.loading + share + ' %';
    document.body.dataset.loaded = share;
  },

  // A file's response, its body counted for the share as it is read;
  // rejected with the file's name when it does not arrive.
  fetch: function(name) {
    kvzLoad.shares[name] = [0, 0];
    return fetch(kvzVersioned(name)).then(function(response) {
      if (!response.ok) throw new Error(name);
      kvzLoad.shares[name][1] = Number(response.headers.get('Content-Length')) || 0;
      kvzLoad.showProgress();
      if (!response.body || !response.body.getReader || !window.ReadableStream) return response;
      var reader = response.body.getReader();
      return new Response(new ReadableStream({
        pull: function(controller) {
          return reader.read().then(function(step) {
            if (step.done) {
              controller.close();
              return;
            }
            kvzLoad.shares[name][0] += step.value.length;
            kvzLoad.showProgress();
            controller.enqueue(step.value);
          });
        },
      }), {headers: response.headers});
    }).catch(function() {
      throw new Error(name);
    });
  },

  bytes: function(name) {
    return kvzLoad.fetch(name).then(function(response) {
      return response.arrayBuffer();
    }).then(function(buffer) {
      return new Uint8Array(buffer);
    }, function() {
      throw new Error(name);
    });
  },

  // Says what went wrong above the program's text screen, with a button
  // that loads the page again.
  tell: function(text) {
    kvzLoad.element('notice-text').textContent = text;
    kvzLoad.element('retry').hidden = false;
    kvzLoad.element('notice').hidden = false;
  },

  fail: function(name) {
    if (kvzLoad.failed) return;
    kvzLoad.failed = name;
    kvzLoad.element('loading').hidden = true;
    document.body.dataset.failed = name;
    kvzLoad.tell(kvzTexts.fileFailed(name));
  },
};

document.getElementById('retry').addEventListener('click', function() { location.reload(); });

// Every file of the site kept by the service worker: the game starts
// offline after the first visit.
if (navigator.serviceWorker) navigator.serviceWorker.register('sw.js').catch(function() {});

kvzLoad.data = Promise.all(kvzDataFiles.map(function(name) {
  return kvzLoad.bytes(name).then(function(bytes) { kvzLoad.files[name] = bytes; }, function() { kvzLoad.fail(name); });
}));

kvzLoad.patience = setTimeout(function() {
  if (!kvzLoad.done && !kvzLoad.failed) kvzLoad.tell(kvzTexts.tooLong);
}, kvzLoadPatienceMs);

// The program is compiled while it downloads. The response is labelled as
// WebAssembly here, so a server that does not say so only loses that.
Module['instantiateWasm'] = function(imports, receive) {
  var name = 'kvizotek.wasm';
  kvzLoad.fetch(name).then(function(response) {
    if (WebAssembly.instantiateStreaming) {
      var headers = new Headers(response.headers);
      headers.set('Content-Type', 'application/wasm');
      return WebAssembly.instantiateStreaming(new Response(response.body, {headers: headers}), imports);
    }
    return response.arrayBuffer().then(function(buffer) { return WebAssembly.instantiate(buffer, imports); });
  }).then(function(result) {
    receive(result.instance, result.module);
  }, function() {
    kvzLoad.fail(name);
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
