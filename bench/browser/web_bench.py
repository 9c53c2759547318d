#!/usr/bin/python3
"""The browser's side of bench/web_bench.sh: in headless Chromium on
SwiftShader, the time from the page's start to the game's first drawn
frame (and to the data's download), over a few fresh loads; then the
city frame program (city_frame_bench.cpp) on SwiftShader and on Mesa's
llvmpipe, the desktop build's renderer.
Usage: web_bench.py <web build>"""
import pathlib
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / 'tests' / 'browser'))
from harness import Browser, serve, until  # noqa: E402

LOADS = 5

# The first draw of the game's WebGL context is its first frame; the clock
# starts with the page's navigation.
FIRST_DRAW = '''
const draw = WebGLRenderingContext.prototype.drawElements;
WebGLRenderingContext.prototype.drawElements = function (...rest) {
    if (window.firstDraw === undefined) {
        window.firstDraw = performance.now();
    }
    return draw.apply(this, rest);
};
'''


def fresh_browser(renderer='swiftshader'):
    profile = tempfile.mkdtemp(prefix='brackenfold-bench-')
    return profile, Browser(profile, renderer)


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    with serve(root) as base:
        first_frames = []
        downloads = []
        for _ in range(LOADS):
            profile, browser = fresh_browser()
            with browser:
                browser.add_init_script(FIRST_DRAW)
                browser.goto(f'{base}/site/')
                until('the first frame',
                      lambda: browser.evaluate('() => window.firstDraw !== undefined'), 60)
                first_frames.append(browser.evaluate('() => window.firstDraw'))
                downloads.append(browser.evaluate('''() => performance.getEntriesByType('resource')
                    .find(entry => entry.name.endsWith('/brackenfold.data')).responseEnd'''))
            shutil.rmtree(profile, ignore_errors=True)
        print(f'first drawn frame: median {statistics.median_low(first_frames):.0f} ms of {LOADS} '
              f"loads ({', '.join(f'{t:.0f}' for t in first_frames)}); data downloaded at "
              f'{statistics.median_low(downloads):.0f} ms')

        for renderer in ['swiftshader', 'llvmpipe']:
            profile, browser = fresh_browser(renderer)
            with browser:
                browser.goto(f'{base}/tests/program.html?city_frame')
                until('the city frame\'s figures', lambda: 'drawn:' in browser.text('#output'), 300)
                gpu = browser.evaluate('''() => {
                    const gl = document.createElement('canvas').getContext('webgl');
                    const info = gl.getExtension('WEBGL_debug_renderer_info');
                    return gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER);
                }''')
                print(f'city frame (WebGL on {gpu}):')
                print(browser.text('#output').strip())
            shutil.rmtree(profile, ignore_errors=True)


if __name__ == '__main__':
    main()
