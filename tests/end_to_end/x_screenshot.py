#!/usr/bin/env python3
"""Writes a PNG of part of an X display's root window: x_screenshot.py OUT.png [X Y W H];
or prints the red, green and blue of one pixel: x_screenshot.py --probe X Y.

Reads the pixels through Xlib itself (ctypes), so a test needs no image tool on the machine."""
import ctypes
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def shift_of(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift


def main():
    out = sys.argv[1]
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    probe = sys.argv[1] == "--probe"
    if probe:
        x, y, w, h = int(sys.argv[2]), int(sys.argv[3]), 1, 1
    elif len(sys.argv) == 6:
        x, y, w, h = (int(v) for v in sys.argv[2:6])
    else:
        x, y, w, h = 0, 0, x11.XDisplayWidth(display, 0), x11.XDisplayHeight(display, 0)
    image = x11.XGetImage(display, x11.XDefaultRootWindow(display), x, y, w, h, 0xFFFFFFFF, 2)
    if not image:
        sys.exit("cannot read the screen")
    im = image.contents
    if im.bits_per_pixel != 32:
        sys.exit("only 32-bit pixels are read, not %d" % im.bits_per_pixel)
    raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
    shifts = [shift_of(m) for m in (im.red_mask, im.green_mask, im.blue_mask)]
    if probe:
        (pixel,) = struct.unpack("<I", raw[:4])
        print(*((pixel >> s) & 0xFF for s in shifts))
        return
    rows = bytearray()
    for row in range(im.height):
        rows.append(0)
        line = raw[row * im.bytes_per_line: row * im.bytes_per_line + 4 * im.width]
        for (pixel,) in struct.iter_unpack("<I", line):
            rows += bytes((pixel >> s) & 0xFF for s in shifts)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", im.width, im.height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 6)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
