// The game in a real browser, headless Chromium on its software renderer,
// played as a person would and held against the desktop build's pictures:
// the readers' cases, the city probe against the desktop's, the menu against
// the desktop's (also scaled to larger windows), the music, a sound switch
// kept over a reload, play, the city, the keys that scroll it and the keys
// left to the browser. Prints "ok" or "FAIL" a check, then "N passed, M failed".
// Usage: node browser_test.js <web build> <desktop captures> <data> <work directory>
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {serve, launch} = require('./harness');

const [webBuild, desktop, data, work] = process.argv.slice(2);
// Pixels may differ by this much between the two renderers (software GL
// on the desktop, SwiftShader's WebGL in the browser) and still count as the same.
const kFuzz = '2%';
// And this share of a picture may differ by more.
const kSamePictureShare = 0.002;
const kView = '800x430+0+0';  // the city's view, above the game's bar
const kMusicToggle = {x: 724, y: 28, region: '44x44+702+6'};

let passed = 0;
let failed = 0;

// How many pixels of two pictures (or of a region of both) differ by more
// than kFuzz.
function differing(a, b, region) {
    const crop = file => {
        if (!region) {
            return file;
        }
        const cropped = path.join(work, `crop-${path.basename(file)}`);
        childProcess.execFileSync('convert', [file, '-crop', region, '+repage', cropped]);
        return cropped;
    };
    const result = childProcess.spawnSync(
        'compare', ['-metric', 'AE', '-fuzz', kFuzz, crop(a), crop(b), 'null:'], {encoding: 'utf8'});
    const count = parseFloat(result.stderr);
    if (Number.isNaN(count)) {
        throw new Error(`cannot compare ${a} and ${b}: ${result.stderr.trim()}`);
    }
    return count;
}

function pixels(region) {
    const [width, height] = region.split('+')[0].split('x').map(Number);
    return width * height;
}

function same(a, b, region) {
    return differing(a, b, region) <= kSamePictureShare * pixels(region || '800x480');
}

async function until(what, test, seconds) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
        if (await test()) {
            return;
        }
        if (Date.now() > deadline) {
            throw new Error(`${what} within ${seconds} s`);
        }
        await new Promise(resolve => setTimeout(resolve, 250));
    }
}

async function check(name, body) {
    try {
        await body();
        ++passed;
        console.log(`ok ${name}`);
    } catch (error) {
        ++failed;
        console.log(`FAIL ${name}: ${error.message}`);
    }
}

function expect(condition, message) {
    if (!condition) {
        throw new Error(message);
    }
}

async function main() {
    fs.mkdirSync(work, {recursive: true});
    const server = await serve(path.resolve(webBuild));
    const base = `http://127.0.0.1:${server.address().port}`;
    const context = await launch(fs.mkdtempSync(path.join(work, 'profile-')));
    const page = context.pages()[0] || await context.newPage();
    const errors = [];
    page.on('pageerror', error => errors.push(error.message));
    page.on('response', response => {
        if (response.status() >= 400) {
            errors.push(`${response.url()}: ${response.status()}`);
        }
    });
    page.on('console', line => {
        // Failed downloads are told above, with their address.
        if (line.type() === 'error' && !line.text().startsWith('Failed to load resource')) {
            errors.push(line.text());
        }
    });
    const shot = async name => {
        const file = path.join(work, `${name}.png`);
        await page.locator('#canvas').screenshot({path: file});
        return file;
    };
    const output = () => page.textContent('#output');

    await check('the readers read the table of cases as on the desktop', async () => {
        await page.goto(`${base}/tests/program.html?checks`);
        await until('a tally', async () => /passed/.test(await output()), 30);
        const text = await output();
        expect(/ 0 failed/.test(text), text.trim());
    });

    await check('the city probe draws the city as the desktop does', async () => {
        await page.goto(`${base}/tests/program.html?city_probe`);
        await until('the city as on the desktop',
                    async () => same(await shot('browser-city'), path.join(desktop, 'city.png')), 60);
    });

    // The page's sound: every audio context it makes, and every sound started.
    await context.addInitScript(() => {
        window.audioContexts = [];
        window.soundsStarted = 0;
        const Context = window.AudioContext;
        window.AudioContext = function (...rest) {
            const made = new Context(...rest);
            window.audioContexts.push(made);
            return made;
        };
        const start = AudioBufferSourceNode.prototype.start;
        AudioBufferSourceNode.prototype.start = function (...rest) {
            ++window.soundsStarted;
            return start.apply(this, rest);
        };
    });
    const sound = () => page.evaluate(() => ({
        states: window.audioContexts.map(made => made.state).join(),
        started: window.soundsStarted,
    }));

    const menu = path.join(desktop, 'menu.png');
    let browserMenu;
    await check('the game shows the desktop\'s menu, the canvas has the keyboard', async () => {
        await page.goto(`${base}/site/?seed=7`);
        await until('the menu', async () => same(browserMenu = await shot('browser-menu'), menu), 60);
        const shown = await page.evaluate(() => ({
            focus: document.activeElement.id,
            loadingBar: !document.getElementById('loading').hidden,
            message: !document.getElementById('message').hidden,
        }));
        expect(JSON.stringify(shown) === '{"focus":"canvas","loadingBar":false,"message":false}',
               `with the menu: ${JSON.stringify(shown)}`);
    });

    await check('the page\'s button fills the screen with the game, which keeps the keyboard', async () => {
        await page.click('#fullscreen');
        await until('fullscreen', () => page.evaluate(() =>
            document.fullscreenElement && document.fullscreenElement.id === 'stage' &&
            document.activeElement.id === 'canvas'), 10);
        // The bar with the button is not part of it; Escape (the browser's) leaves it.
        await page.evaluate(() => document.exitFullscreen());
        await until('the window again', () => page.evaluate(() => !document.fullscreenElement), 10);
    });

    await check('the canvas fills the window, sharp at whole multiples, letterboxed', async () => {
        const box = () => page.evaluate(() => {
            const canvas = document.getElementById('canvas');
            const r = canvas.getBoundingClientRect();
            return {left: r.left, top: r.top, width: r.width, height: r.height,
                    sharp: getComputedStyle(canvas).imageRendering === 'pixelated'};
        });
        const sizes = [
            // window, then the canvas's place in it; the bar below takes 28 pixels.
            [{width: 1600, height: 988}, {left: 0, top: 0, width: 1600, height: 960, sharp: true}],
            [{width: 1000, height: 628}, {left: 0, top: 0, width: 1000, height: 600, sharp: false}],
            [{width: 800, height: 900}, {left: 0, top: 196, width: 800, height: 480, sharp: true}],
            [{width: 1200, height: 508}, {left: 200, top: 0, width: 800, height: 480, sharp: true}],
        ];
        for (const [viewport, expected] of sizes) {
            await page.setViewportSize(viewport);
            let got;
            await until(`in ${viewport.width} x ${viewport.height} the canvas at ` +
                            JSON.stringify(expected), async () =>
                JSON.stringify(got = await box()) === JSON.stringify(expected), 5)
                .catch(error => {
                    throw new Error(`${error.message}, not ${JSON.stringify(got)}`);
                });
        }
        // Twice the size, pixel for pixel: the desktop's menu doubled.
        await page.setViewportSize({width: 1600, height: 988});
        const doubled = path.join(work, 'menu-doubled.png');
        childProcess.execFileSync('convert', [menu, '-scale', '200%', doubled]);
        const big = await shot('browser-menu-doubled');
        expect(differing(big, doubled) <= kSamePictureShare * 1600 * 960, 'not the menu doubled');
        await page.setViewportSize({width: 800, height: 508});
    });

    // Whether sound may start before the first click is the browser's rule
    // (emscripten's OpenAL resumes its context on the first click or key);
    // a page that Playwright opens counts as clicked already.
    await check('the menu\'s music plays through Web Audio once the page is clicked', async () => {
        // A click on the canvas where nothing is.
        await page.mouse.click(300, 200);
        await until('the sound to start', async () => {
            const after = await sound();
            return after.states === 'running' && after.started > 0;
        }, 10).catch(async error => {
            throw new Error(`${error.message}: ${JSON.stringify(await sound())}`);
        });
    });

    await check('a sound switch clicked in a doubled canvas is kept over a reload', async () => {
        await page.setViewportSize({width: 1600, height: 988});
        // The page lays the canvas out again on the window's resize event.
        await until('the canvas doubled', () => page.evaluate(() =>
            document.getElementById('canvas').getBoundingClientRect().width === 1600), 10);
        const copies = await page.evaluate(() => Module.stateCopies);
        await page.mouse.click(kMusicToggle.x * 2, kMusicToggle.y * 2);
        await page.setViewportSize({width: 800, height: 508});
        let muted;
        await until('the switch to turn', async () =>
            !same(muted = await shot('browser-muted'), menu, kMusicToggle.region), 10);
        // Then away from the switch, which lights under the pointer, as
        // after the reload.
        await page.mouse.move(300, 200);
        // A few of the game's frames, for it to take the pointer's move.
        await page.evaluate(() => new Promise(resolve => {
            let frames = 10;
            const next = () => (--frames === 0 ? resolve() : requestAnimationFrame(next));
            requestAnimationFrame(next);
        }));
        muted = await shot('browser-muted');
        await until('the state to be kept', () =>
            page.evaluate(before => Module.stateCopies > before, copies), 10);
        const text = await page.evaluate(() => new Promise((resolve, reject) => {
            const opening = indexedDB.open('/state');
            opening.onerror = () => reject(new Error('no IndexedDB of the state'));
            opening.onsuccess = () => {
                const read = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA')
                                 .get('/state/brackenfold.state');
                read.onsuccess = () =>
                    resolve(read.result ? new TextDecoder().decode(read.result.contents) : '');
            };
        }));
        expect(text.includes('mutedBgMusic$$1'), `the kept state is "${text}"`);
        await page.reload();
        await until('the menu with the switch off', async () => {
            const file = await shot('browser-reloaded');
            return same(file, menu, '800x380+0+100') && same(file, muted, kMusicToggle.region);
        }, 60);
    });

    await check('play leads to the city', async () => {
        await page.mouse.click(700, 274);
        const loading = path.join(work, 'loading.png');
        childProcess.execFileSync('convert', [path.join(data, 'loading.jpg'), loading]);
        const city = file => differing(file, browserMenu, kView) > pixels(kView) / 2 &&
                             differing(file, loading, kView) > pixels(kView) / 2;
        await until('the city', async () => city(await shot('browser-game-city')), 60);
    });

    await check('held keys scroll the view, not the page; other keys stay the browser\'s', async () => {
        await page.evaluate(() => {
            window.prevented = {};
            window.addEventListener('keydown', event => {
                window.prevented[event.key] = event.defaultPrevented;
            });
        });
        // Each key, held, moves the view until most of it is new.
        let view = await shot('browser-before-scroll');
        for (const key of ['d', 'ArrowDown']) {
            const before = view;
            await page.keyboard.down(key);
            await until(`the view to scroll with ${key} held`, async () =>
                differing(before, view = await shot(`browser-scrolled-${key}`), kView) >
                    pixels(kView) / 3, 10);
            await page.keyboard.up(key);
        }
        // Space with nobody marked costs nothing.
        await page.keyboard.press(' ');
        await page.keyboard.press('x');
        const prevented = JSON.stringify(await page.evaluate(() => window.prevented));
        expect(prevented === '{"d":false,"ArrowDown":true," ":true,"x":false}',
               `what the page was kept from: ${prevented}`);
        expect(await page.evaluate(() => document.scrollingElement.scrollTop) === 0, 'the page scrolled');
    });

    await check('the page shows why the program stopped', async () => {
        await page.goto(`${base}/site/?seed=seven`);
        await until('the message', () => page.evaluate(() =>
            !document.getElementById('message').hidden &&
            /The game stopped: .*seven/.test(document.getElementById('message').textContent)), 60);
    });

    await check('no script errors', async () => {
        expect(errors.length === 0, errors.join('; '));
    });

    await context.close();
    server.close();
    console.log(`browser: ${passed} passed, ${failed} failed`);
    process.exitCode = failed === 0 ? 0 : 1;
}

main().catch(error => {
    console.log(`FAIL ${error.stack}`);
    process.exitCode = 1;
});
