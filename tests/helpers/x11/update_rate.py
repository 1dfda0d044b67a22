#!/usr/bin/env python3
"""Counts how often a window's picture changes, from outside: update_rate.py WINDOW SECONDS prints
the updates per second on $DISPLAY. The DAMAGE extension reports the window's first change after
each look; the look clears it, so a program that draws a frame and waits is counted once a frame."""
import ctypes
import select
import sys
import time

DAMAGE_REPORT_NON_EMPTY = 3
DAMAGE_NOTIFY = 0


def load():
    xlib = ctypes.CDLL("libX11.so.6")
    damage = ctypes.CDLL("libXdamage.so.1")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    for name in ("XPending", "XConnectionNumber", "XFlush"):
        getattr(xlib, name).argtypes = [ctypes.c_void_p]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                             ctypes.POINTER(ctypes.c_int)]
    damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
    damage.XDamageCreate.restype = ctypes.c_ulong
    damage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                       ctypes.c_ulong]
    return xlib, damage


def main():
    window, seconds = int(sys.argv[1], 0), float(sys.argv[2])
    xlib, damage = load()
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open display")
    event_base, error_base = ctypes.c_int(), ctypes.c_int()
    if not damage.XDamageQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
        sys.exit("no DAMAGE extension")
    handle = damage.XDamageCreate(display, window, DAMAGE_REPORT_NON_EMPTY)
    xlib.XFlush(display)
    event = ctypes.create_string_buffer(192)
    updates = 0
    connection = xlib.XConnectionNumber(display)
    end = time.monotonic() + seconds
    while (left := end - time.monotonic()) > 0:
        while xlib.XPending(display):
            xlib.XNextEvent(display, event)
            if ctypes.c_int.from_buffer(event).value == event_base.value + DAMAGE_NOTIFY:
                updates += 1
                damage.XDamageSubtract(display, handle, 0, 0)
        xlib.XFlush(display)
        select.select([connection], [], [], left)
    print(f"{updates / seconds:.1f}")


main()
