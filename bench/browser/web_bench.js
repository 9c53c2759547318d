// The browser's side of bench/web_bench.sh: in headless Chromium on
// SwiftShader, the time from the page's start to the game's first drawn
// frame (and to the data's download), over a few fresh loads; then the
// city frame program (city_frame_bench.cpp) on SwiftShader and on Mesa's
// llvmpipe, the desktop build's renderer.
// Usage: node web_bench.js <web build>
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {serve, launch} = require('../../tests/browser/harness');

const root = path.resolve(process.argv[2]);
const kLoads = 5;

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
    const server = await serve(root);
    const base = `http://127.0.0.1:${server.address().port}`;
    const firstFrames = [];
    const downloads = [];
    for (let load = 0; load < kLoads; ++load) {
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brackenfold-bench-'));
        const context = await launch(profile);
        const page = context.pages()[0];
        // The first draw of the game's WebGL context is its first frame; the
        // clock starts with the page's navigation.
        await page.addInitScript(() => {
            const draw = WebGLRenderingContext.prototype.drawElements;
            WebGLRenderingContext.prototype.drawElements = function (...rest) {
                if (window.firstDraw === undefined) {
                    window.firstDraw = performance.now();
                }
                return draw.apply(this, rest);
            };
        });
        await page.goto(`${base}/site/`);
        await page.waitForFunction(() => window.firstDraw !== undefined, null, {timeout: 60000});
        firstFrames.push(await page.evaluate(() => window.firstDraw));
        downloads.push(await page.evaluate(() =>
            performance.getEntriesByType('resource')
                .find(entry => entry.name.endsWith('/brackenfold.data')).responseEnd));
        await context.close();
        fs.rmSync(profile, {recursive: true, force: true});
    }
    console.log(`first drawn frame: median ${median(firstFrames).toFixed(0)} ms of ${kLoads} loads ` +
                `(${firstFrames.map(t => t.toFixed(0)).join(', ')}); data downloaded at ` +
                `${median(downloads).toFixed(0)} ms`);

    for (const renderer of ['swiftshader', 'llvmpipe']) {
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brackenfold-bench-'));
        const context = await launch(profile, renderer);
        const page = context.pages()[0];
        await page.goto(`${base}/tests/program.html?city_frame`);
        await page.waitForFunction(
            () => /drawn:/.test(document.getElementById('output').textContent), null,
            {timeout: 300000});
        const gpu = await page.evaluate(() => {
            const gl = document.createElement('canvas').getContext('webgl');
            const info = gl.getExtension('WEBGL_debug_renderer_info');
            return gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER);
        });
        console.log(`city frame (WebGL on ${gpu}):`);
        console.log((await page.textContent('#output')).trim());
        await context.close();
        fs.rmSync(profile, {recursive: true, force: true});
    }
    server.close();
}

main().catch(error => {
    console.error(error);
    process.exitCode = 1;
});
