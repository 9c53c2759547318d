#!/usr/bin/python3
"""The game in a real browser, headless Chromium on its software renderer,
played as a person would and held against the desktop build's pictures:
the readers' cases, the city probe against the desktop's, the menu against
the desktop's (also scaled to larger windows), the music, a sound switch
kept over a reload, play, the city, the keys that scroll it and the keys
left to the browser. Prints "ok" or "FAIL" a check, then "N passed, M failed".
Usage: browser_test.py <web build> <desktop captures> <data> <work directory>"""
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import traceback

from harness import Browser, serve, until

web_build, desktop, data, work = (pathlib.Path(argument).resolve() for argument in sys.argv[1:5])
# Pixels may differ by this much between the two renderers (software GL
# on the desktop, SwiftShader's WebGL in the browser) and still count as the same.
FUZZ = '2%'
# And this share of a picture may differ by more.
SAME_PICTURE_SHARE = 0.002
VIEW = '800x430+0+0'  # the city's view, above the game's bar
MUSIC_TOGGLE = {'x': 724, 'y': 28, 'region': '44x44+702+6'}


def differing(a, b, region=None):
    """How many pixels of two pictures (or of a region of both) differ by
    more than FUZZ."""
    def crop(file):
        if not region:
            return file
        cropped = work / f'crop-{pathlib.Path(file).name}'
        subprocess.run(['convert', file, '-crop', region, '+repage', cropped], check=True)
        return cropped
    result = subprocess.run(['compare', '-metric', 'AE', '-fuzz', FUZZ, crop(a), crop(b), 'null:'],
                            capture_output=True, text=True)
    try:
        return float(result.stderr.split()[0])
    except (ValueError, IndexError):
        raise AssertionError(f'cannot compare {a} and {b}: {result.stderr.strip()}') from None


def pixels(region):
    width, height = region.split('+')[0].split('x')
    return int(width) * int(height)


def same(a, b, region=None):
    return differing(a, b, region) <= SAME_PICTURE_SHARE * pixels(region or '800x480')


tally = {'passed': 0, 'failed': 0}


def check(name):
    """Runs the function below it at once as one check of the test."""
    def run(body):
        try:
            body()
            tally['passed'] += 1
            print(f'ok {name}', flush=True)
        except Exception as error:  # one check's failure must not stop the others
            tally['failed'] += 1
            message = str(error) if isinstance(error, AssertionError) else traceback.format_exc()
            print(f'FAIL {name}: {message}', flush=True)
    return run


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def main():
    work.mkdir(parents=True, exist_ok=True)
    with serve(web_build) as base, Browser(tempfile.mkdtemp(dir=work, prefix='profile-')) as page:
        run_checks(base, page)
    print(f"browser: {tally['passed']} passed, {tally['failed']} failed")
    return 0 if tally['failed'] == 0 else 1


def run_checks(base, page):
    def shot(name):
        return page.shot('#canvas', work / f'{name}.png')

    def output():
        return page.text('#output')

    @check('the readers read the table of cases as on the desktop')
    def _():
        page.goto(f'{base}/tests/program.html?checks')
        until('a tally', lambda: 'passed' in output(), 30)
        text = output()
        expect(' 0 failed' in text, text.strip())

    @check('the city probe draws the city as the desktop does')
    def _():
        page.goto(f'{base}/tests/program.html?city_probe')
        until('the city as on the desktop',
              lambda: same(shot('browser-city'), desktop / 'city.png'), 60)

    # The page's sound: every audio context it makes, and every sound started.
    page.add_init_script('''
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
    ''')

    def sound():
        return page.evaluate('''() => ({
            states: window.audioContexts.map(made => made.state).join(),
            started: window.soundsStarted,
        })''')

    menu = desktop / 'menu.png'
    browser_menu = work / 'browser-menu.png'

    @check("the game shows the desktop's menu, the canvas has the keyboard")
    def _():
        page.goto(f'{base}/site/?seed=7')
        until('the menu', lambda: same(shot('browser-menu'), menu), 60)
        shown = page.evaluate('''() => ({
            focus: document.activeElement.id,
            loadingBar: !document.getElementById('loading').hidden,
            message: !document.getElementById('message').hidden,
        })''')
        expect(shown == {'focus': 'canvas', 'loadingBar': False, 'message': False},
               f'with the menu: {json.dumps(shown)}')

    @check("the page's button fills the screen with the game, which keeps the keyboard")
    def _():
        page.click_element('#fullscreen')
        until('fullscreen', lambda: page.evaluate('''() =>
            !!document.fullscreenElement && document.fullscreenElement.id === 'stage' &&
            document.activeElement.id === 'canvas' '''), 10)
        # The bar with the button is not part of it; Escape (the browser's) leaves it.
        page.evaluate('() => document.exitFullscreen()')
        until('the window again', lambda: page.evaluate('() => !document.fullscreenElement'), 10)

    @check('the canvas fills the window, sharp at whole multiples, letterboxed')
    def _():
        def box():
            return page.evaluate('''() => {
                const canvas = document.getElementById('canvas');
                const r = canvas.getBoundingClientRect();
                return {left: r.left, top: r.top, width: r.width, height: r.height,
                        sharp: getComputedStyle(canvas).imageRendering === 'pixelated'};
            }''')
        sizes = [
            # window, then the canvas's place in it; the bar below takes 28 pixels.
            ((1600, 988), {'left': 0, 'top': 0, 'width': 1600, 'height': 960, 'sharp': True}),
            ((1000, 628), {'left': 0, 'top': 0, 'width': 1000, 'height': 600, 'sharp': False}),
            ((800, 900), {'left': 0, 'top': 196, 'width': 800, 'height': 480, 'sharp': True}),
            ((1200, 508), {'left': 200, 'top': 0, 'width': 800, 'height': 480, 'sharp': True}),
        ]
        for (width, height), expected in sizes:
            page.set_viewport(width, height)
            got = {}

            def placed():
                got.update(box())
                return got == expected
            try:
                until(f'in {width} x {height} the canvas at {json.dumps(expected)}', placed, 5)
            except AssertionError as error:
                raise AssertionError(f'{error}, not {json.dumps(got)}') from None
        # Twice the size, pixel for pixel: the desktop's menu doubled.
        page.set_viewport(1600, 988)
        doubled = work / 'menu-doubled.png'
        subprocess.run(['convert', menu, '-scale', '200%', doubled], check=True)
        big = shot('browser-menu-doubled')
        expect(differing(big, doubled) <= SAME_PICTURE_SHARE * 1600 * 960, 'not the menu doubled')
        page.set_viewport(800, 508)

    # Whether sound may start before the first click is the browser's rule
    # (emscripten's OpenAL resumes its context on the first click or key).
    @check("the menu's music plays through Web Audio once the page is clicked")
    def _():
        # A click on the canvas where nothing is.
        page.click(300, 200)

        def playing():
            after = sound()
            return after['states'] == 'running' and after['started'] > 0
        try:
            until('the sound to start', playing, 10)
        except AssertionError as error:
            raise AssertionError(f'{error}: {json.dumps(sound())}') from None

    @check('a sound switch clicked in a doubled canvas is kept over a reload')
    def _():
        page.set_viewport(1600, 988)
        # The page lays the canvas out again on the window's resize event.
        until('the canvas doubled', lambda: page.evaluate(
            "() => document.getElementById('canvas').getBoundingClientRect().width === 1600"), 10)
        copies = page.evaluate('() => Module.stateCopies')
        page.click(MUSIC_TOGGLE['x'] * 2, MUSIC_TOGGLE['y'] * 2)
        until('the state to be kept',
              lambda: page.evaluate('before => Module.stateCopies > before', copies), 10)
        page.set_viewport(800, 508)
        # Off the switch, which shows the pointer over it otherwise (as it
        # cannot after the reload); the switch off, as two captures in a row show it.
        page.mouse('mouseMoved', 300, 200)
        muted = work / 'browser-muted.png'
        before = work / 'browser-muted-before.png'

        def turned():
            shot('browser-muted')
            done = (before.exists() and not same(muted, menu, MUSIC_TOGGLE['region']) and
                    same(muted, before, MUSIC_TOGGLE['region']))
            shutil.copyfile(muted, before)
            return done
        until('the switch to turn', turned, 10)
        text = page.evaluate('''() => new Promise((resolve, reject) => {
            const opening = indexedDB.open('/state');
            opening.onerror = () => reject(new Error('no IndexedDB of the state'));
            opening.onsuccess = () => {
                const read = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA')
                                 .get('/state/brackenfold.state');
                read.onsuccess = () =>
                    resolve(read.result ? new TextDecoder().decode(read.result.contents) : '');
            };
        })''')
        expect('mutedBgMusic$$1' in text, f'the kept state is "{text}"')
        page.reload()

        def switched_off():
            file = shot('browser-reloaded')
            return same(file, menu, '800x380+0+100') and same(file, muted, MUSIC_TOGGLE['region'])
        until('the menu with the switch off', switched_off, 60)

    @check('play leads to the city')
    def _():
        page.click(700, 274)
        loading = work / 'loading.png'
        subprocess.run(['convert', data / 'loading.jpg', loading], check=True)

        def city(file):
            return (differing(file, browser_menu, VIEW) > pixels(VIEW) / 2 and
                    differing(file, loading, VIEW) > pixels(VIEW) / 2)
        until('the city', lambda: city(shot('browser-game-city')), 60)

    @check("held keys scroll the view, not the page; other keys stay the browser's")
    def _():
        page.evaluate('''() => {
            window.prevented = {};
            window.addEventListener('keydown', event => {
                window.prevented[event.key] = event.defaultPrevented;
            });
        }''')
        # Each key, held, moves the view until most of it is new.
        view = shot('browser-before-scroll')
        for key in ['d', 'ArrowDown']:
            before = view
            page.key_down(key)

            def scrolled():
                nonlocal view
                view = shot(f'browser-scrolled-{key}')
                return differing(before, view, VIEW) > pixels(VIEW) / 3
            until(f'the view to scroll with {key} held', scrolled, 10)
            page.key_up(key)
        # Space with nobody marked costs nothing.
        page.press(' ')
        page.press('x')
        prevented = page.evaluate('() => window.prevented')
        expect(prevented == {'d': False, 'ArrowDown': True, ' ': True, 'x': False},
               f'what the page was kept from: {json.dumps(prevented)}')
        expect(page.evaluate('() => document.scrollingElement.scrollTop') == 0, 'the page scrolled')

    @check('the page shows why the program stopped')
    def _():
        page.goto(f'{base}/site/?seed=seven')
        until('the message', lambda: page.evaluate(r'''() =>
            !document.getElementById('message').hidden &&
            /The game stopped: .*seven/.test(document.getElementById('message').textContent)'''),
              60)

    @check('no script errors')
    def _():
        errors = page.errors()
        expect(not errors, '; '.join(errors))


if __name__ == '__main__':
    sys.exit(main())
