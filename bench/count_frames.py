#!/usr/bin/python3
"""Counts the frames a window shows over some seconds: every time its
contents are replaced (an X DAMAGE event), a row across the middle of the
view is read back, and a frame counts as distinct when that row differs from
the last one counted. Prints frames shown and distinct frames a second.
Usage: count_frames.py <window id> <seconds>"""
import ctypes
import sys
import time
import zlib

from xlib import ALL_PLANES, Z_PIXMAP, x11

damage = ctypes.CDLL("libXdamage.so.1")
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_int)]
damage.XDamageCreate.restype = ctypes.c_ulong
damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
damage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                   ctypes.c_ulong]
REPORT_NON_EMPTY = 3
DAMAGE_NOTIFY = 0


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixel data.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


def row_checksum(display, window, y, width):
    image = x11.XGetImage(display, window, 0, y, width, 1, ALL_PLANES, Z_PIXMAP)
    if not image:
        return None
    header = ctypes.cast(image, ctypes.POINTER(XImage)).contents
    checksum = zlib.crc32(ctypes.string_at(header.data, header.bytes_per_line))
    x11.XDestroyImage(image)
    return checksum


def main():
    window = int(sys.argv[1])
    seconds = float(sys.argv[2])
    display = x11.XOpenDisplay(None)
    event_base = ctypes.c_int()
    error_base = ctypes.c_int()
    if not damage.XDamageQueryExtension(display, ctypes.byref(event_base),
                                        ctypes.byref(error_base)):
        sys.exit("the X server has no DAMAGE extension")
    handle = damage.XDamageCreate(display, window, REPORT_NON_EMPTY)
    x11.XSync(display, 0)
    event = ctypes.create_string_buffer(192)
    shown = 0
    distinct = 0
    last = None
    start = time.time()
    while time.time() - start < seconds:
        if not x11.XPending(display):
            time.sleep(0.001)
            continue
        x11.XNextEvent(display, event)
        kind = ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0]
        if kind != event_base.value + DAMAGE_NOTIFY:
            continue
        # Clears the damage, so that the next change reports anew.
        damage.XDamageSubtract(display, handle, 0, 0)
        shown += 1
        checksum = row_checksum(display, window, 200, 800)
        if checksum != last:
            distinct += 1
            last = checksum
    took = time.time() - start
    print(f"{shown / took:.1f} frames shown a second, {distinct / took:.1f} distinct, ", end="")


if __name__ == "__main__":
    main()
