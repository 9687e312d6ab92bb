#!/usr/bin/python3
"""Prints the text on the X clipboard (the CLIPBOARD selection as UTF-8), as a program
pasting it would get it; exits 1 when no one offers text within a few seconds.
   x-clipboard.py"""
import sys
import time

from Xlib import X, display

connection = display.Display()
window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
clipboard = connection.intern_atom("CLIPBOARD")
utf8 = connection.intern_atom("UTF8_STRING")
target = connection.intern_atom("MORVELIN_CLIPBOARD")
window.convert_selection(clipboard, utf8, target, X.CurrentTime)
connection.flush()
deadline = time.monotonic() + 5
while time.monotonic() < deadline:
    if not connection.pending_events():
        time.sleep(0.05)
        continue
    event = connection.next_event()
    if event.type != X.SelectionNotify:
        continue
    if event.property == X.NONE:
        break
    reply = window.get_full_property(target, X.AnyPropertyType, sizehint=1 << 24)
    if reply is None:
        break
    value = reply.value
    sys.stdout.buffer.write(value if isinstance(value, bytes) else bytes(value))
    sys.exit(0)
sys.exit(1)
