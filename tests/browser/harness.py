"""What the browser test and the browser benchmark share: a static server for
the web build's folder, and headless Chromium driven through Debian's
chromedriver (python3-selenium), with the DevTools protocol for what a
player does (pointer, keys, touches, a gamepad) so that the page sees
trusted events.

    with serve(root) as base, Browser(profile) as browser:
        browser.goto(base + '/site/?seed=7')
        until('the menu', lambda: same(browser.shot('#canvas', 'menu.png'), ...), 60)
        browser.click(700, 274)             # left button at a point of the page
        browser.key_down('d'); browser.key_up('d'); browser.press(' ')
        browser.evaluate('() => document.activeElement.id')   # a promise is awaited
        browser.add_init_script('window.x = 1')   # before every page's own scripts
        browser.set_viewport(1600, 988)
        browser.touch('touchStart', [(100, 200)])  # then touchMove, touchEnd with []
        browser.gamepad(0, buttons=[1.0, 0.0], axes=[0.0, -1.0])  # after install_gamepads()
        browser.errors()    # script errors, console errors and failed downloads so far
        browser.cdp('Input.dispatchMouseEvent', {...})  # anything else of the protocol

until(what, test, seconds) polls test() until it is true, else raises
AssertionError("<what> within <seconds> s").
"""
import base64
import contextlib
import functools
import http.server
import os
import pathlib
import threading
import time
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

TYPES = {
    '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
}


class _Handler(http.server.BaseHTTPRequestHandler):
    """Serves the files under `root`, nothing outside it and no listings."""

    def __init__(self, *args, root, **kwargs):
        self.root = root
        super().__init__(*args, **kwargs)

    def do_GET(self):
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if name.endswith('/'):
            name += 'index.html'
        file = pathlib.Path(os.path.normpath(self.root / name.lstrip('/')))
        if self.root not in file.parents or not file.is_file():
            self.send_error(404)
            return
        body = file.read_bytes()
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(file.suffix, 'application/octet-stream'))
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def serve(root):
    """Serves `root` (the game's site/ and the test programs' tests/) on a
    free port of the loopback address; yields the base address."""
    handler = functools.partial(_Handler, root=pathlib.Path(root).resolve())
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f'http://127.0.0.1:{server.server_address[1]}'
    finally:
        server.shutdown()
        server.server_close()


def until(what, test, seconds):
    deadline = time.monotonic() + seconds
    while not test():
        if time.monotonic() > deadline:
            raise AssertionError(f'{what} within {seconds} s')
        time.sleep(0.25)


# WebGL on SwiftShader, Chromium's own software renderer, which runs
# anywhere; or on Mesa's llvmpipe through EGL, the renderer the desktop build
# draws with under Xvfb, for comparing the two builds on one renderer.
RENDERERS = {
    'swiftshader': ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    'llvmpipe': ['--use-angle=gl-egl', '--ignore-gpu-blocklist'],
}

# The DevTools protocol's names of the keys the tests press: code and
# Windows key code (which the page's keyCode is), and the text a key types.
_NAMED_KEYS = {
    'ArrowLeft': ('ArrowLeft', 37), 'ArrowUp': ('ArrowUp', 38), 'ArrowRight': ('ArrowRight', 39),
    'ArrowDown': ('ArrowDown', 40), 'Escape': ('Escape', 27), 'Enter': ('Enter', 13),
    'Tab': ('Tab', 9), 'Backspace': ('Backspace', 8), 'Shift': ('ShiftLeft', 16),
    'F11': ('F11', 122), ' ': ('Space', 32),
}


def _key(key):
    if key in _NAMED_KEYS:
        code, key_code = _NAMED_KEYS[key]
    elif len(key) == 1 and key.isalnum():
        code = ('Key' if key.isalpha() else 'Digit') + key.upper()
        key_code = ord(key.upper())
    else:
        raise ValueError(f'no key code known for {key!r}')
    event = {'key': key, 'code': code, 'windowsVirtualKeyCode': key_code,
             'nativeVirtualKeyCode': key_code}
    if len(key) == 1:
        event['text'] = key
    return event


# navigator.getGamepads() answered from window.testGamepads, which gamepad()
# fills; the page cannot tell it from a real pad.
_GAMEPADS = '''
window.testGamepads = [];
navigator.getGamepads = () => window.testGamepads.slice();
'''


class Browser:
    """Chromium with a new, empty profile in `profile`; nothing of the
    browser's own talks to the network, which this machine does not have.
    The page is 800 x 508 unless told: the canvas at its own size above the
    page's bar."""

    def __init__(self, profile, renderer='swiftshader', width=800, height=508):
        options = webdriver.ChromeOptions()
        options.binary_location = os.environ.get('CHROMIUM', '/usr/bin/chromium')
        for argument in ['--headless', '--no-sandbox', *RENDERERS[renderer], '--disable-quic',
                         '--no-first-run', '--disable-background-networking',
                         '--disable-component-update', '--disable-sync',
                         f'--user-data-dir={profile}', f'--window-size={width},{height}']:
            options.add_argument(argument)
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        service = Service(os.environ.get('CHROMEDRIVER', '/usr/bin/chromedriver'))
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.set_script_timeout(120)
        self._errors = []
        self.set_viewport(width, height)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def close(self):
        self.driver.quit()

    def cdp(self, command, parameters=None):
        return self.driver.execute_cdp_cmd(command, parameters or {})

    def goto(self, address):
        self.driver.get(address)

    def reload(self):
        self.driver.refresh()

    def evaluate(self, function, *arguments):
        """The value of a JavaScript function called with `arguments` in the
        page (a promise's value once it settles)."""
        return self.driver.execute_script(f'return ({function})(...arguments);', *arguments)

    def text(self, selector):
        return self.evaluate('s => document.querySelector(s).textContent', selector)

    def add_init_script(self, source):
        """Runs `source` in every document from now on, before its own scripts."""
        self.cdp('Page.addScriptToEvaluateOnNewDocument', {'source': source})

    def set_viewport(self, width, height):
        # The page sees a resize, as when the window changes size.
        self.cdp('Emulation.setDeviceMetricsOverride',
                 {'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': False})

    def shot(self, selector, file):
        """Saves the part of the page that the element covers as a PNG file."""
        box = self.evaluate('''s => {
            const r = document.querySelector(s).getBoundingClientRect();
            return {x: r.left + scrollX, y: r.top + scrollY, width: r.width, height: r.height};
        }''', selector)
        picture = self.cdp('Page.captureScreenshot',
                           {'format': 'png', 'clip': {**box, 'scale': 1}})
        pathlib.Path(file).write_bytes(base64.b64decode(picture['data']))
        return file

    def choose_files(self, selector, files):
        """Chooses `files` in the page's file input, as a player would in the
        browser's file chooser (the page hears its change event)."""
        element = self.cdp('Runtime.evaluate', {'expression': f'document.querySelector({selector!r})'})
        self.cdp('DOM.setFileInputFiles',
                 {'files': [str(file) for file in files], 'objectId': element['result']['objectId']})

    def allow_downloads(self, folder):
        """Downloads are saved in `folder` from now on."""
        self.cdp('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': str(folder)})

    def mouse(self, kind, x, y, button='left'):
        self.cdp('Input.dispatchMouseEvent',
                 {'type': kind, 'x': x, 'y': y, 'button': button,
                  'clickCount': 0 if kind == 'mouseMoved' else 1})

    def click(self, x, y):
        for kind in ('mouseMoved', 'mousePressed', 'mouseReleased'):
            self.mouse(kind, x, y)

    def click_element(self, selector):
        box = self.evaluate('''s => {
            const r = document.querySelector(s).getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];
        }''', selector)
        self.click(*box)

    def key_down(self, key):
        event = _key(key)
        self.cdp('Input.dispatchKeyEvent',
                 {**event, 'type': 'keyDown' if 'text' in event else 'rawKeyDown'})

    def key_up(self, key):
        event = _key(key)
        event.pop('text', None)
        self.cdp('Input.dispatchKeyEvent', {**event, 'type': 'keyUp'})

    def press(self, key):
        self.key_down(key)
        self.key_up(key)

    def touch(self, kind, points):
        """A touch event: kind is touchStart, touchMove, touchEnd or
        touchCancel; points are the (x, y) of the fingers still down (none
        for touchEnd). As on a real screen, a move of a few pixels after
        touchStart is not told to the page."""
        self.cdp('Input.dispatchTouchEvent',
                 {'type': kind, 'touchPoints': [{'x': x, 'y': y, 'id': i}
                                                for i, (x, y) in enumerate(points)]})

    def install_gamepads(self):
        """From the next page on, navigator.getGamepads() shows the pads that
        gamepad() sets instead of real ones."""
        self.add_init_script(_GAMEPADS)

    def gamepad(self, index, buttons, axes, connected=True):
        """Sets pad `index` (buttons' values 0 to 1, axes' -1 to 1); the page
        hears gamepadconnected when a pad first appears, and
        gamepaddisconnected when connected is false."""
        self.evaluate('''(index, buttons, axes, connected) => {
            const known = window.testGamepads[index];
            const pad = {
                id: 'test pad', index, connected, mapping: 'standard', timestamp: performance.now(),
                axes, buttons: buttons.map(value => ({pressed: value > 0.5, touched: value > 0, value})),
            };
            window.testGamepads[index] = connected ? pad : null;
            if (!known !== !connected) {
                const event = new Event(connected ? 'gamepadconnected' : 'gamepaddisconnected');
                Object.defineProperty(event, 'gamepad', {value: pad});
                window.dispatchEvent(event);
            }
        }''', index, buttons, axes, connected)

    def errors(self):
        """Script errors, console errors and failed downloads (with their
        address) since the browser started."""
        # Chromium asks for /favicon.ico by itself for a page that names no icon.
        self._errors += [entry['message'] for entry in self.driver.get_log('browser')
                         if entry['level'] == 'SEVERE' and
                         urllib.parse.urlsplit(entry['message'].split()[0]).path != '/favicon.ico']
        return list(self._errors)
