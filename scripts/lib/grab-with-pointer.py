#!/usr/bin/env python3
"""Writes the X screen with the mouse pointer drawn in, as the player sees it.

A screen grab leaves the pointer out; the pointer's picture is read from the
X server (XFixes) and laid over the grab at the pointer's place.
    grab-with-pointer.py OUTPUT.png        (DISPLAY names the screen)
Needs libX11, libXfixes and ImageMagick (import, composite).
"""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def pointer_picture(path):
    """Writes the pointer as a PAM with alpha; returns its top-left corner."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("grab-with-pointer: cannot open the display")
    image = xfixes.XFixesGetCursorImage(display).contents
    body = bytearray()
    for i in range(image.width * image.height):
        argb = image.pixels[i] & 0xFFFFFFFF  # one pixel in each long
        body += bytes(((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24))
    with open(path, "wb") as out:
        out.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                  % (image.width, image.height))
        out.write(bytes(body))
    return image.x - image.xhot, image.y - image.yhot


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: grab-with-pointer.py OUTPUT.png")
    with tempfile.TemporaryDirectory() as work:
        screen = os.path.join(work, "screen.png")
        pointer = os.path.join(work, "pointer.pam")
        subprocess.run(["import", "-window", "root", screen], check=True)
        left, top = pointer_picture(pointer)
        subprocess.run(["composite", "-geometry", "%+d%+d" % (left, top), pointer, screen,
                        sys.argv[1]], check=True)
    print("wrote", sys.argv[1])


if __name__ == "__main__":
    main()
