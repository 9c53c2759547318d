#!/usr/bin/python3
"""The game in a real browser, headless Chromium on its software renderer,
played as a person would and held against the desktop build's pictures:
the readers' cases, the city probe against the desktop's, the menu against
the desktop's (also scaled to larger windows), the music, a sound switch
kept over a reload, play, the city, the keys that scroll it and the keys
left to the browser; the sounds against the desktop's; replays watched on
the page and games played there checked by the desktop's program; a city of
one's own played and a broken one refused; the page in a site's frames; a
game by touch and one by gamepad.
Prints "ok" or "FAIL" a check, then "N passed, M failed".
Usage: browser_test.py <web build> <desktop captures> <data> <work directory> <desktop program>"""
import array
import base64
import json
import math
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
import wave

from harness import Browser, serve, until

web_build, desktop, data, work, program = (pathlib.Path(argument).resolve()
                                           for argument in sys.argv[1:6])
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


def gold(file, icon):
    """How many gold pixels the life icon number `icon` (0 to 2) shows: about
    600 when whole, none once broken."""
    return int(subprocess.run(
        ['convert', file, '-crop', f'50x48+{icon * 50}+5', '+repage', '-fx',
         '(r > 0.6 && b < 0.45 && r - b > 0.3) ? 1 : 0', '-format', '%[fx:round(mean * w * h)]',
         'info:'], capture_output=True, text=True, check=True).stdout)


def walkers(walking, paused):
    """The middles of the people who walked between a capture and a paused
    one (dimmed to 40 %): each leaves two patches close together, where he
    was and where he stands."""
    result = subprocess.run(
        ['convert', walking, '(', paused, '-evaluate', 'multiply', '2.5', ')', '-compose',
         'difference', '-composite', '-crop', '800x370+0+60', '+repage', '-colorspace', 'Gray',
         '-threshold', '8%', '-define', 'connected-components:verbose=true', '-define',
         'connected-components:area-threshold=60', '-connected-components', '8', 'null:'],
        capture_output=True, text=True, check=True)
    boxes = []
    for line in result.stdout.splitlines()[1:]:
        fields = line.split()
        if len(fields) < 5 or not ('gray(255)' in fields[-1] or 'white' in fields[-1]):
            continue
        width, height, left, top = (int(n) for n in fields[1].replace('+', 'x').split('x'))
        box = [left, top + 60, left + width, top + 60 + height]
        for other in boxes:
            if (box[0] < other[2] + 30 and box[2] > other[0] - 30 and
                    box[1] < other[3] + 30 and box[3] > other[1] - 30):
                other[:] = [min(box[0], other[0]), min(box[1], other[1]),
                            max(box[2], other[2]), max(box[3], other[3])]
                break
        else:
            boxes.append(box)
    return [((b[0] + b[2]) // 2, (b[1] + b[3]) // 2) for b in boxes
            if b[2] - b[0] <= 90 and b[3] - b[1] <= 100]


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
            # Upright: as wide as the window, at its top, the bar under it.
            ((800, 900), {'left': 0, 'top': 0, 'width': 800, 'height': 480, 'sharp': True}),
            ((390, 844), {'left': 0, 'top': 0, 'width': 390, 'height': 234, 'sharp': False}),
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
            # Upright, a line says that sideways is larger; the hints show whole.
            upright = page.evaluate('''() => {
                const hints = document.getElementById('key-hints');
                return {note: document.getElementById('portrait').offsetParent !== null,
                        hintsWhole: hints.scrollWidth <= hints.clientWidth};
            }''')
            expect(upright['note'] == (height > width) and (width > height or upright['hintsWhole']),
                   f'in {width} x {height}: {json.dumps(upright)}')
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

    button = '210x46+590+434'  # the accusation button, shown while somebody is marked

    def tap(x, y):
        page.touch('touchStart', [(x, y)])
        page.touch('touchEnd', [])

    def element_middle(selector):
        return page.evaluate('''s => {
            const r = document.querySelector(s).getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];
        }''', selector)

    @check('by touch: PLAY, a drag moves the city, the Pause button, a tap marks, a tap on '
           'nobody lets go; nothing scrolls, zooms or is selected')
    def _():
        page.cdp('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 1})
        page.goto(f'{base}/site/?seed=7')
        until('the menu', lambda: same(shot('browser-touch-menu'), menu), 60)
        tap(700, 274)
        until('the city', lambda: differing(shot('browser-touch-city'), menu, VIEW) >
              pixels(VIEW) / 2, 60)
        shown = page.evaluate('''() => ({
            touched: document.body.classList.contains('touched'),
            buttons: [...document.querySelectorAll('#touch button')].map(b => b.offsetParent !== null),
        })''')
        expect(shown == {'touched': True, 'buttons': [True, True]},
               f'after a touch: {json.dumps(shown)}')
        # The city follows the finger, across most of the view.
        before = shot('browser-touch-before-drag')
        page.touch('touchStart', [(600, 200)])
        for x in range(560, 100, -40):
            page.touch('touchMove', [(x, 210)])
        page.touch('touchEnd', [])
        until('the view to follow the drag',
              lambda: differing(before, shot('browser-touch-dragged'), VIEW) > pixels(VIEW) / 3,
              10)
        kept = page.evaluate('''() => ({
            scrolled: document.scrollingElement.scrollTop + document.scrollingElement.scrollLeft,
            selected: String(getSelection()),
            zoom: visualViewport.scale,
        })''')
        expect(kept == {'scrolled': 0, 'selected': '', 'zoom': 1}, f'the page: {json.dumps(kept)}')
        expect(same(shot('browser-touch-unmarked'), before, button), 'the drag marked somebody')

        # Paused by its button, the people stand where a tap can find them;
        # the tap that comes with the button's resume marks one.
        pause = element_middle('#touch-pause')
        paused = work / 'browser-touch-paused.png'
        people = []
        for _attempt in range(8):
            walking = shot('browser-touch-walking')
            tap(*pause)
            until('the pause', lambda: differing(walking, shot('browser-touch-paused'), VIEW) >
                  pixels(VIEW) / 2, 10)
            people = walkers(walking, paused)
            if people:
                break
            tap(*pause)
        expect(people, 'nobody walked in view')
        tap(*pause)
        tap(*people[0])
        until('a tap on a person to show the accusation button',
              lambda: differing(paused, shot('browser-touch-marked'), button) > 500, 10)
        # Far from everybody: the mark goes.
        spots = [(sx, sy) for sx in range(40, 780, 60) for sy in range(80, 400, 60)]
        nobody = max(spots, key=lambda spot: min(abs(spot[0] - px) + abs(spot[1] - py)
                                                  for px, py in people))
        tap(*nobody)
        until('a tap on nobody to hide the accusation button',
              lambda: same(shot('browser-touch-let-go'), before, button), 10)

    @check('by gamepad: the D-pad and A play, the stick scrolls, a shoulder marks, X accuses')
    def _():
        page.cdp('Emulation.setTouchEmulationEnabled', {'enabled': False})
        page.install_gamepads()
        page.goto(f'{base}/site/?seed=7')
        until('the menu', lambda: same(shot('browser-pad-menu'), menu), 60)
        released = [0.0] * 17
        centred = [0.0, 0.0, 0.0, 0.0]

        def push(button):
            held = list(released)
            held[button] = 1.0
            page.gamepad(0, held, centred)
            # Held for a few frames, as a thumb does.
            time.sleep(0.2)
            page.gamepad(0, released, centred)
            time.sleep(0.2)
        page.gamepad(0, released, centred)
        push(13)  # the D-pad's down: play has the focus
        push(0)   # A presses it
        until('the city', lambda: differing(shot('browser-pad-city'), menu, VIEW) >
              pixels(VIEW) / 2, 60)
        before = shot('browser-pad-before-stick')
        page.gamepad(0, released, [0.9, 0.0, 0.0, 0.0])
        until('the view to scroll with the stick',
              lambda: differing(before, shot('browser-pad-scrolled'), VIEW) > pixels(VIEW) / 3,
              10)
        page.gamepad(0, released, centred)
        unmarked = shot('browser-pad-unmarked')
        push(5)  # the right shoulder marks the person nearest the middle
        until('a shoulder to show the accusation button',
              lambda: differing(unmarked, shot('browser-pad-marked'), button) > 500, 10)
        expect(all(gold(work / 'browser-pad-marked.png', icon) > 300 for icon in range(3)),
               'a life was lost before the accusation')
        push(2)  # X accuses an innocent (the villain starts at the far left)
        until('X to break the rightmost life icon',
              lambda: gold(shot('browser-pad-accused'), 2) < 150, 10)

    @check('the page shows why the program stopped')
    def _():
        page.goto(f'{base}/site/?seed=seven')
        until('the message', lambda: page.evaluate(r'''() =>
            !document.getElementById('message').hidden &&
            /The game stopped: .*seven/.test(document.getElementById('message').textContent)'''),
              60)

    # What the page sends to standard output (the program's print), kept.
    page.add_init_script('''
        window.printed = [];
        const log = console.log;
        console.log = (...rest) => {
            window.printed.push(rest.join(' '));
            log.apply(console, rest);
        };
    ''')

    def started():
        until('the program', lambda: page.evaluate('() => !!(window.Module && Module.calledRun)'), 60)

    def kept_replay():
        return page.evaluate(
            "() => new TextDecoder().decode(FS.readFile('/state/last-game.replay'))")

    def end_of(text):
        """The final state a replay recorded: the rest of its "end" line."""
        return text.strip().split('\n')[-1].split(' ', 2)[2]

    def desktop_end(replay, *options):
        """The final state the desktop's program reaches playing `replay`."""
        result = subprocess.run([program, '--replay', replay, '--headless', *options],
                                capture_output=True, text=True, timeout=120)
        expect(result.returncode == 0, f'the desktop refused or diverged: {result.stderr.strip()}')
        return result.stdout.strip()

    def level(frames):
        """The RMS of 16-bit samples, against full scale."""
        values = array.array('h', frames)
        return math.sqrt(sum(value * value for value in values) / len(values)) / 32768

    @check("the page's sounds are the desktop's, at the desktop's level")
    def _():
        page.goto(f'{base}/site/')
        started()
        for file in sorted(data.glob('*.wav')):
            heard = work / f'browser-{file.name}'
            heard.write_bytes(base64.b64decode(page.evaluate('''name => {
                const bytes = FS.readFile('/data/' + name);
                let text = '';
                for (let at = 0; at < bytes.length; at += 0x8000) {
                    text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
                }
                return btoa(text);
            }''', file.name)))
            with wave.open(str(file)) as shipped, wave.open(str(heard)) as decoded:
                expect((decoded.getnchannels(), decoded.getframerate(), decoded.getsampwidth()) ==
                       (shipped.getnchannels(), shipped.getframerate(), shipped.getsampwidth()),
                       f'{file.name} is of another format in the browser')
                frames = shipped.getnframes()
                # The codec may leave out a few milliseconds at the end.
                expect(abs(decoded.getnframes() - frames) <= frames // 100,
                       f'{file.name}: {decoded.getnframes()} frames, not {frames}')
                decibels = 20 * math.log10(level(decoded.readframes(frames)) /
                                           level(shipped.readframes(frames)))
            expect(abs(decibels) <= 0.5, f"{file.name} is {decibels:+.2f} dB from the desktop's")

    # Files served beside the page, as a site serves them.
    beside = web_build / 'tests' / 'beside'
    shutil.rmtree(beside, ignore_errors=True)
    beside.mkdir(parents=True)
    victory = pathlib.Path(__file__).resolve().parents[1] / 'replays' / 'victory.replay'
    shutil.copyfile(victory, beside / 'victory.replay')

    @check('a replay recorded on the desktop is watched on the page to its recorded end')
    def _():
        page.goto(f'{base}/site/?replay=../tests/beside/victory.replay')
        started()
        # 16x, as on the desktop.
        page.press('f')
        page.press('f')
        until('the recorded end', lambda: end_of(victory.read_text()) in
              page.evaluate('() => window.printed'), 60)
        expect(page.evaluate("() => document.getElementById('message').hidden"),
               page.text('#message'))

    def play_and_leave(name):
        """Plays the city the page's game is on for a moment, then Escape,
        and waits for the game's replay to be kept."""
        copies = page.evaluate('() => Module.stateCopies')
        page.click(700, 274)
        until('the city', lambda: differing(shot(name), browser_menu, VIEW) > pixels(VIEW) / 2, 60)
        page.key_down('ArrowLeft')
        until('the view to move', lambda: differing(shot(name + '-moved'), work / f'{name}.png',
                                                     VIEW) > 0, 10)
        page.key_up('ArrowLeft')
        page.click(400, 200)
        page.press(' ')
        page.press('Escape')
        until('the game kept', lambda: page.evaluate('before => Module.stateCopies > before',
                                                     copies), 10)

    @check('a game played on the page is downloaded, and ends the same on the desktop')
    def _():
        downloads = work / 'downloads'
        downloads.mkdir(exist_ok=True)
        page.allow_downloads(downloads)
        page.goto(f'{base}/site/?seed=5')
        started()
        play_and_leave('browser-played')
        page.click_element('#save')
        until('the download', lambda: list(downloads.glob('brackenfold-*.replay')), 10)
        replay = next(downloads.glob('brackenfold-*.replay'))
        expect(replay.read_text() == kept_replay(), 'the download is not the kept replay')
        expect(desktop_end(replay) == end_of(replay.read_text()), 'another end on the desktop')

    @check('a replay of another version is refused in one line, and the game goes on')
    def _():
        other = work / 'other-version.replay'
        other.write_text(victory.read_text().replace('\nprogram ', '\nprogram 0.', 1))
        page.choose_files('#watch-file', [other])
        until('the refusal', lambda: page.evaluate(r"""() =>
            !document.getElementById('status').hidden &&
            /^brackenfold: cannot replay \S*other-version\.replay: it was recorded by Brackenfold 0\./
                .test(document.getElementById('status').textContent)"""), 10)
        expect(page.evaluate("() => document.getElementById('message').hidden"),
               page.text('#message'))

    # A small city of the tests' own: 30 x 20 cells of 48 pixels, ground all
    # over, a blocked border, its tile set in a file of its own.
    def write_city(folder, picture, collisions='Colisiones'):
        folder.mkdir(parents=True, exist_ok=True)

        def layer(name, cell):
            rows = ',\n'.join(','.join(str(cell(x, y)) for x in range(30)) for y in range(20))
            return (f' <layer name="{name}" width="30" height="20">\n'
                    f'  <data encoding="csv">\n{rows}\n</data>\n </layer>\n')
        (folder / 'town.tsx').write_text(
            '<?xml version="1.0" encoding="UTF-8"?>\n<tileset version="1.8" name="town" '
            'tilewidth="48" tileheight="48" tilecount="608" columns="16">\n'
            f' <image source="{picture}" width="768" height="1824"/>\n</tileset>\n')
        map_file = folder / 'small.tmx'
        map_file.write_text(
            '<?xml version="1.0" encoding="UTF-8"?>\n<map version="1.8" orientation="orthogonal" '
            'renderorder="right-down" width="30" height="20" tilewidth="48" tileheight="48">\n'
            ' <tileset firstgid="1" source="town.tsx"/>\n' + layer('Ground', lambda x, y: 1) +
            layer(collisions, lambda x, y: 2 if x in (0, 29) or y in (0, 19) else 0) +
            layer('Objetos', lambda x, y: 0) + '</map>\n')
        return map_file

    def kept_ends_alike(name, *options):
        """The page's last game, played by the desktop's program with
        `options`, ends as the page recorded."""
        replay = work / f'{name}.replay'
        replay.write_text(kept_replay())
        expect(desktop_end(replay, *options) == end_of(replay.read_text()),
               'another end on the desktop')

    chosen = work / 'chosen'
    own_map = write_city(chosen, 'tileset_1.png')
    shutil.copyfile(data / 'tileset_1.png', chosen / 'tileset_1.png')

    @check("a city of one's own chosen with the file button is played with the crowd asked for")
    def _():
        page.evaluate("() => { document.getElementById('crowd').value = '10'; }")
        page.choose_files('#city-files', [own_map, chosen / 'town.tsx', chosen / 'tileset_1.png'])
        until('the menu', lambda: same(shot('browser-own-menu'), menu, '800x380+0+100'), 20)
        play_and_leave('browser-own-city')
        # Only on the same map with the same crowd does it end the same.
        kept_ends_alike('own-city', '--map', own_map, '--crowd', '10')

    @check("a broken city's line is shown on the page")
    def _():
        broken = write_city(work / 'broken', 'tileset_1.png', collisions='Walls')
        page.choose_files('#city-files', [broken, broken.parent / 'town.tsx',
                                          chosen / 'tileset_1.png'])
        until('the menu', lambda: same(shot('browser-broken-menu'), menu, '800x380+0+100'), 20)
        page.click(700, 274)
        until('the line', lambda: page.evaluate(r"""() =>
            !document.getElementById('message').hidden &&
            /small\.tmx: the map cannot be played: it needs a tile layer "Objetos" and a tile layer "Colisiones"/
                .test(document.getElementById('message').textContent)"""), 30)

    @check('?map= plays a map served beside the page, with the files it names, and ?crowd=')
    def _():
        served = write_city(beside / 'town' / 'maps', '../tiles/tileset_1.png')
        (beside / 'town' / 'tiles').mkdir()
        shutil.copyfile(data / 'tileset_1.png', beside / 'town' / 'tiles' / 'tileset_1.png')
        page.goto(f'{base}/site/?map=../tests/beside/town/maps/small.tmx&crowd=12')
        started()
        play_and_leave('browser-served-city')
        kept_ends_alike('served-city', '--map', served, '--crowd', '12')

    @check('the page fills frames of 800 x 480 and 1280 x 720 of a site, without scroll bars')
    def _():
        sizes = [(800, 480), (1280, 720)]
        frames = ''.join(f'<iframe src="../../site/" width="{width}" height="{height}" '
                         'style="border: 0; display: block"></iframe>' for width, height in sizes)
        (beside / 'frames.html').write_text(f'<!DOCTYPE html><body style="margin: 0">{frames}</body>')
        page.set_viewport(1300, 1250)
        page.goto(f'{base}/tests/beside/frames.html')
        for index, (width, height) in enumerate(sizes):
            page.driver.switch_to.frame(index)
            try:
                started()
                got = page.evaluate('''() => {
                    const r = document.getElementById('canvas').getBoundingClientRect();
                    const page = document.scrollingElement;
                    return {scrolls: page.scrollWidth > page.clientWidth ||
                                     page.scrollHeight > page.clientHeight,
                            canvas: [r.left, r.top, Math.round(r.width), r.height]};
                }''')
            finally:
                page.driver.switch_to.default_content()
            # Letterboxed above the page's bar of 28 pixels.
            shown = round(800 * (height - 28) / 480)
            expected = {'scrolls': False, 'canvas': [(width - shown) // 2, 0, shown, height - 28]}
            expect(got == expected, f'in {width} x {height}: {json.dumps(got)}')
        page.set_viewport(800, 508)

    @check('no script errors')
    def _():
        errors = page.errors()
        expect(not errors, '; '.join(errors))


if __name__ == '__main__':
    sys.exit(main())
