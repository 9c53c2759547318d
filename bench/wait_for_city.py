#!/usr/bin/python3
"""Releases the mouse button held on "play" in a window, waits until the
window shows the city (the first life icon, gold, drawn at its top-left) and
prints the seconds from the release to the first look that saw it, and to
the look before, which did not. Looks through Xlib directly, a few
milliseconds a look, so the figure is that close.
Usage: wait_for_city.py <window id>"""
import subprocess
import sys
import time

from xlib import ALL_PLANES, Z_PIXMAP, x11


def gold_pixels(display, window):
    image = x11.XGetImage(display, window, 0, 5, 50, 48, ALL_PLANES, Z_PIXMAP)
    if not image:
        return 0
    count = 0
    for y in range(48):
        for x in range(50):
            pixel = x11.XGetPixel(image, x, y)
            r = (pixel >> 16 & 255) / 255
            b = (pixel & 255) / 255
            count += r > 0.6 and b < 0.45 and r - b > 0.3
    x11.XDestroyImage(image)
    return count


def main():
    window = int(sys.argv[1])
    display = x11.XOpenDisplay(None)
    subprocess.run(["xdotool", "mouseup", "--window", str(window), "1"], check=True)
    start = time.time()
    last = start
    while True:
        now = time.time()
        if gold_pixels(display, window) > 300:
            print(f"{now - start:.3f} (not yet at {last - start:.3f})")
            return
        last = now


main()
