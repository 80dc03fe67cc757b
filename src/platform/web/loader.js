// The page's loader, written into index.html and run while the page is
// read: every download starts at once and the program compiles while it
// arrives, long before kvizotek.js has come and started, with the share
// loaded on the page. A file that does not arrive, or a load that takes too
// long, is told in words with a button to try again; a data file missing is
// also left for the program's own start-up check to report on its text
// screen.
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

// The site's version: every file is asked for with it, so that no cache
// mixes two versions.
var kvzVersion = '@VERSION@';
function kvzVersioned(name) { return name + '?v=' + kvzVersion; }

var kvzLoad = {
  shares: {},  // by file: [bytes so far, bytes in all (0 while unknown)]
  failed: null,
  files: {},
  done: false,
  kept: false,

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

  // A file's response; rejected with the file's name when it does not arrive.
  fetch: function(name) {
    kvzLoad.shares[name] = [0, 0];
    return fetch(kvzVersioned(name)).then(function(response) {
      if (!response.ok) throw new Error(name);
      kvzLoad.shares[name][1] = Number(response.headers.get('Content-Length')) || 0;
      kvzLoad.showProgress();
      return response;
    });
  },

  counted: function(name, chunk) {
    kvzLoad.shares[name][0] += chunk.length;
    kvzLoad.showProgress();
  },

  // A data file's bytes, read as they arrive and counted.
  bytes: function(name) {
    return kvzLoad.fetch(name).then(function(response) {
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function(buffer) { return new Uint8Array(buffer); });
      }
      var reader = response.body.getReader();
      var parts = [], length = 0;
      var next = function() {
        return reader.read().then(function(step) {
          if (!step.done) {
            parts.push(step.value);
            length += step.value.length;
            kvzLoad.counted(name, step.value);
            return next();
          }
          var bytes = new Uint8Array(length);
          for (var i = 0, at = 0; i < parts.length; at += parts[i].length, ++i) bytes.set(parts[i], at);
          return bytes;
        });
      };
      return next();
    });
  },

  // The program compiled while it downloads. The response is labelled as
  // WebAssembly here, so a server that does not say so only loses that.
  compile: function(name) {
    return kvzLoad.fetch(name).then(function(response) {
      if (!WebAssembly.compileStreaming || !response.body || !response.body.getReader || !window.ReadableStream) {
        return response.arrayBuffer().then(function(buffer) { return WebAssembly.compile(buffer); });
      }
      var reader = response.body.getReader();
      var counted = new ReadableStream({
        pull: function(controller) {
          return reader.read().then(function(step) {
            if (step.done) {
              controller.close();
              return;
            }
            kvzLoad.counted(name, step.value);
            controller.enqueue(step.value);
          });
        },
      });
      var headers = new Headers(response.headers);
      headers.set('Content-Type', 'application/wasm');
      return WebAssembly.compileStreaming(new Response(counted, {headers: headers}));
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

  // Every file of the site kept by the service worker, so that the game
  // starts offline after the first visit. Its worker fetches the whole
  // site, so it is asked for only once the game shows, not beside the
  // game's own downloads.
  keepSite: function() {
    if (kvzLoad.kept || !navigator.serviceWorker) return;
    kvzLoad.kept = true;
    setTimeout(function() { navigator.serviceWorker.register('sw.js').catch(function() {}); }, 0);
  },
};

kvzLoad.element('retry').addEventListener('click', function() { location.reload(); });

kvzLoad.program = kvzLoad.compile('kvizotek.wasm');
kvzLoad.program.catch(function() { kvzLoad.fail('kvizotek.wasm'); });

kvzLoad.data = Promise.all(kvzDataFiles.map(function(name) {
  return kvzLoad.bytes(name).then(function(bytes) { kvzLoad.files[name] = bytes; }, function() { kvzLoad.fail(name); });
}));

kvzLoad.patience = setTimeout(function() {
  if (!kvzLoad.done && !kvzLoad.failed) kvzLoad.tell(kvzTexts.tooLong);
}, kvzLoadPatienceMs);
