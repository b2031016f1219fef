#!/usr/bin/python3
"""Prints "shown" or "hidden": whether the X server draws a visible mouse pointer now, read
with the XFixes extension (a pointer hidden by its program is a cursor of clear pixels)."""
from Xlib import display

d = display.Display()
d.xfixes_query_version()
image = d.xfixes_get_cursor_image(d.screen().root)
print("shown" if any(pixel >> 24 for pixel in image.cursor_image) else "hidden")
