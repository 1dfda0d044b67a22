#!/usr/bin/env python3
"""Prints the state of the X server's own screen saver on $DISPLAY: on, off or disabled."""
import ctypes
import sys


class ScreenSaverInfo(ctypes.Structure):
    _fields_ = [("window", ctypes.c_ulong), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong),
                ("event_mask", ctypes.c_ulong)]


def main():
    xlib = ctypes.CDLL("libX11.so.6")
    xss = ctypes.CDLL("libXss.so.1")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xss.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                          ctypes.POINTER(ScreenSaverInfo)]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open display")
    info = ScreenSaverInfo()
    if not xss.XScreenSaverQueryInfo(display, xlib.XDefaultRootWindow(display), ctypes.byref(info)):
        sys.exit("no MIT-SCREEN-SAVER extension")
    print({0: "off", 1: "on", 3: "disabled"}.get(info.state, str(info.state)))


main()
