// What the browser test and the browser benchmark share: a static server for
// the web build's folder, and headless Chromium as this machine runs it.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('../../web/node_modules/playwright-core');

const kTypes = {
    '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
};

// Serves `root` (the game's site/ and the test programs' tests/) on a free
// port of the loopback address; nothing outside `root` is served.
function serve(root) {
    root = path.resolve(root);
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
        if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
        fs.createReadStream(file).pipe(response);
    });
    return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// WebGL on SwiftShader, Chromium's own software renderer, which runs
// anywhere; or on Mesa's llvmpipe through EGL, the renderer the desktop build
// draws with under Xvfb, for comparing the two builds on one renderer.
const kRenderers = {
    swiftshader: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    llvmpipe: ['--use-angle=gl-egl', '--ignore-gpu-blocklist'],
};

// Chromium with a new, empty profile in `profile`; nothing of the browser's
// own talks to the network, which this machine does not have. The page is
// 800 x 508: the canvas at its own size above the page's bar.
function launch(profile, renderer = 'swiftshader') {
    return chromium.launchPersistentContext(profile, {
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        headless: true,
        viewport: {width: 800, height: 508},
        args: ['--no-sandbox', ...kRenderers[renderer], '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update',
               '--disable-sync'],
    });
}

module.exports = {serve, launch};
