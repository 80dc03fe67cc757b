// The site served from this machine only, and Debian's Chromium started
// headless: shared by the browser test and the browser benchmarks.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png'};

// Besides the site at /: /blank, an empty page of the site's origin (to
// reach its storage before the game starts); /minimal, a page that draws one
// 640x480 picture, the least a game page does (with ?tick it also redraws a
// small part of it every second, as the time meter does); and two broken copies of the
// site, /missing-font/ without the font and /short-bank/ with a bank a byte
// short. The server's fields: site (the folder served, which may change),
// blocked (file names answered with 404) and offline (every connection cut).
const MINIMAL = `<!DOCTYPE html><canvas id="screen" width="640" height="480"></canvas><script>
  const c = document.getElementById('screen').getContext('2d');
  c.putImageData(c.createImageData(640, 480), 0, 0);
  document.body.dataset.firstPictureMs = performance.now().toFixed(1);
  if (location.search === '?tick') {
    const part = c.createImageData(16, 10);
    let shade = 0;
    setInterval(() => {
      shade = (shade + 40) & 255;
      for (let i = 0; i < part.data.length; i += 4) part.data.set([shade, shade, 0, 255], i);
      c.putImageData(part, 10, 460);
    }, 1000);
  }
</script>`;

function serve(root) {
  const server = http.createServer((request, response) => {
    if (server.offline) {
      request.socket.destroy();
      return;
    }
    const site = server.site;
    let url = decodeURIComponent(request.url.split('?')[0]);
    let broken = '';
    const prefix = url.match(/^\/(missing-font|short-bank)\//);
    if (prefix) {
      broken = prefix[1];
      url = url.slice(prefix[0].length - 1);
    }
    if (url === '/') url = '/index.html';
    if (url === '/blank' || url === '/minimal') {
      response.writeHead(200, {'Content-Type': TYPES['.html']});
      response.end(url === '/blank' ? '<!DOCTYPE html><title>blank</title>' : MINIMAL);
      return;
    }
    const file = path.join(site, path.normalize(url).replace(/^(\.\.[/\\])+/, ''));
    if ((broken === 'missing-font' && url === '/C14.FNT') || server.blocked.has(url.slice(1)) || !file.startsWith(site) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    let body = fs.readFileSync(file);
    if (broken === 'short-bank' && url === '/PITANJA.DAT') body = body.subarray(0, body.length - 1);
    response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
    response.end(body);
  });
  server.site = root;
  server.blocked = new Set();
  server.offline = false;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Chromium headless with a profile of its own, which the caller removes.
async function launch(puppeteer) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kvizotek-chromium-'));
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  // Chromium's sandbox does not start as root.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  // A tab in the background is throttled as in a browser people use.
  const ignoreDefaultArgs = ['--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                             '--disable-backgrounding-occluded-windows'];
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: false, args: flags,
                                          ignoreDefaultArgs, defaultViewport: {width: 1280, height: 1060}});
  return {browser, profile};
}

module.exports = {serve, launch};
