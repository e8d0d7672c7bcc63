#!/usr/bin/env python3
"""Walks the application's accessibility tree over the AT-SPI bus, as a screen reader does.

Each node is asked for its child count, then each child by GetChildAtIndex in a call of its own,
while the application changes pages. Steps are given as arguments:
  press:<name>        press (default action) the first button named or described <name>, then walk on
  tab:<name>          press the page tab named <name> by its Press action; walk until the page changed
  field:<name>        walk until a text field named <name> shows
  choose:<name>       run the default action of the first list item whose name starts with <name>
  type:<role>:<text>  set the text of the next field of that role not typed into yet
  fill:<name>:<text>  set the text of the field named <name>
  until:<name>        walk until a node named <name> shows
  match:<pattern>     walk until a node whose name or description matches the regular expression
  gone:<name>         walk until no node named <name> shows
Every shown control is checked on the way: a name without icon glyphs, a text field with a name
besides its placeholder, an enabled button with an action. TALLYROW_ATSPI_DUMP=1 prints what shows.
Exit status: 0 done, 1 a control without a usable name or action, 2 a step not reached,
3 the application left the bus (it crashed), 4 the bus or the application could not be found.
"""

import os
import re
import sys
import time

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"
ACTION = "org.a11y.atspi.Action"
EDITABLE = "org.a11y.atspi.EditableText"
PROPS = "org.freedesktop.DBus.Properties"
REGISTRY = "org.a11y.atspi.Registry"
ROOT = "/org/a11y/atspi/accessible/root"
STATE_ENABLED = 8
STATE_FOCUSABLE = 11
STATE_SENSITIVE = 24
STATE_SHOWING = 25
STATE_VISIBLE = 30
STEP_LIMIT = 60.0  # seconds a step may take before the walk gives up on it
FIELDS = {"text", "password text"}
DUMP = os.environ.get("TALLYROW_ATSPI_DUMP") == "1"
CONTROLS = {"push button", "toggle button", "check box", "radio button", "text", "password text",
            "combo box", "list item", "page tab", "menu item"}


class Gone(Exception):
    pass


def has_state(states, bit):
    return bool(states[bit // 32] & (1 << (bit % 32)))


def private_use(text):
    return any(0xE000 <= ord(c) <= 0xF8FF for c in text)


class Walker:
    def __init__(self, bus, app):
        self.bus = bus
        self.app = app  # the application's unique bus name
        self.problems = []
        self.typed = set()

    def obj(self, path):
        return self.bus.get_object(self.app, path, introspect=False)

    def alive(self):
        try:
            return bool(self.bus.name_has_owner(self.app))
        except dbus.DBusException:
            return False

    def call(self, fn):
        try:
            return fn()
        except dbus.DBusException as error:
            # An object that went between two calls is what a screen reader meets; it asks again.
            if not self.alive():
                raise Gone(error.get_dbus_name())
            return None

    def node(self, path):
        o = self.obj(path)
        name = self.call(lambda: str(o.Get(ACCESSIBLE, "Name", dbus_interface=PROPS)))
        role = self.call(lambda: str(o.GetRoleName(dbus_interface=ACCESSIBLE)))
        states = self.call(lambda: [int(s) for s in o.GetState(dbus_interface=ACCESSIBLE)])
        count = self.call(lambda: int(o.Get(ACCESSIBLE, "ChildCount", dbus_interface=PROPS)))
        return o, name, role, states, count

    def actions(self, o):
        return self.call(lambda: int(o.Get(ACTION, "NActions", dbus_interface=PROPS))) or 0

    def description(self, o):
        text = self.call(lambda: str(o.Get(ACCESSIBLE, "Description", dbus_interface=PROPS)))
        return text or ""

    def walk(self, visit, path=ROOT, depth=0, hidden=False):
        """Visits the shown nodes; with `hidden` it asks for the children of hidden ones too."""
        if depth > 80:
            return
        o, name, role, states, count = self.node(path)
        if name is None or role is None or states is None:
            return
        shown = has_state(states, STATE_SHOWING) and has_state(states, STATE_VISIBLE)
        if not shown and not hidden and depth > 0:
            return
        if shown:
            if DUMP:
                print(f"{'  ' * depth}{role}: {name!r} {self.description(o)!r}", file=sys.stderr)
            self.check(o, path, name, role, states)
            visit(o, path, name, role)
        for i in range(count or 0):
            child = self.call(lambda i=i: o.GetChildAtIndex(i, dbus_interface=ACCESSIBLE))
            if not child:
                continue
            sender, child_path = str(child[0]), str(child[1])
            if child_path == "/org/a11y/atspi/null" or sender != self.app:
                continue
            self.walk(visit, child_path, depth + 1, hidden)

    def check(self, o, path, name, role, states):
        if private_use(name):
            self.problems.append(f"{role} {path}: an icon glyph in the name {name!r}")
        if role in FIELDS:
            # A placeholder shows as the description only, and goes once the field is typed into.
            if not name.strip():
                hint = self.description(o)
                self.problems.append(f"{role} {path}: no name, only the placeholder {hint!r}")
        elif role in CONTROLS and has_state(states, STATE_FOCUSABLE) and not name.strip():
            self.problems.append(f"{role} {path}: no name")
        enabled = has_state(states, STATE_ENABLED) and has_state(states, STATE_SENSITIVE)
        if role in ("push button", "page tab") and name.strip() and enabled:
            actions = self.call(lambda: int(o.Get(ACTION, "NActions", dbus_interface=PROPS)))
            if actions == 0:
                self.problems.append(f"{role} {name!r}: no action")

    def find_and(self, want, act):
        """Walks once; runs `act` on the first node `want` accepts. True when one was found."""
        found = []

        def visit(o, path, name, role):
            if not found and want(name, role, path):
                found.append((o, path, name, role))

        self.walk(visit)
        if found:
            act(*found[0])
        return bool(found)

    def press_named(self, o, action):
        count = self.call(lambda: int(o.Get(ACTION, "NActions", dbus_interface=PROPS))) or 0
        for i in range(count):
            if self.call(lambda i=i: str(o.GetName(i, dbus_interface=ACTION))) == action:
                self.call(lambda i=i: o.DoAction(i, dbus_interface=ACTION))
                return
        self.problems.append(f"no {action} action where one was pressed")

    def shown_texts(self):
        texts = set()

        def visit(o, path, name, role):
            if role != "page tab" and name.strip():
                texts.add((role, name))

        self.walk(visit)
        return texts

    def settle(self):
        # The page changes now: walk all of it child by child while it does, hidden parts too.
        for _ in range(3):
            self.walk(lambda *a: None, hidden=True)

    def step(self, kind, arg):
        deadline = time.monotonic() + STEP_LIMIT
        while time.monotonic() < deadline:
            if kind == "press":
                if self.find_and(lambda n, r, p: r in ("push button", "link", "label") and
                                 arg.lower() in (n.strip().lower(),
                                                 self.description(self.obj(p)).strip().lower()) and
                                 self.actions(self.obj(p)) > 0,
                                 lambda o, p, n, r: self.call(lambda: o.DoAction(0, dbus_interface=ACTION))):
                    self.settle()
                    return True
            elif kind == "tab":
                before = self.shown_texts()
                if self.find_and(lambda n, r, p: r == "page tab" and n.strip().lower() == arg.lower(),
                                 lambda o, p, n, r: self.press_named(o, "Press")):
                    # Changed: texts of the page before have gone and texts of another have come.
                    while time.monotonic() < deadline:
                        after = self.shown_texts()
                        if after - before and before - after:
                            return True
                        if not self.alive():
                            raise Gone("the application left the bus")
                    return False
            elif kind == "field":
                if self.find_and(lambda n, r, p: r in FIELDS and n.strip().lower() == arg.lower(),
                                 lambda *a: None):
                    return True
            elif kind == "choose":
                if self.find_and(lambda n, r, p: r == "list item" and n.strip().lower().startswith(arg.lower()),
                                 lambda o, p, n, r: self.call(lambda: o.DoAction(0, dbus_interface=ACTION))):
                    self.settle()
                    return True
            elif kind == "fill":
                field, text = arg.split(":", 1)
                if self.find_and(lambda n, r, p: r in FIELDS and n.strip().lower() == field.lower(),
                                 lambda o, p, n, r: self.call(
                                     lambda: o.SetTextContents(text, dbus_interface=EDITABLE))):
                    return True
            elif kind == "match":
                pattern = re.compile(arg)
                if self.find_and(lambda n, r, p: bool(pattern.search(n) or
                                                      pattern.search(self.description(self.obj(p)))),
                                 lambda *a: None):
                    return True
            elif kind == "gone":
                if not self.find_and(lambda n, r, p: n.strip().lower() == arg.lower(), lambda *a: None):
                    return True
            elif kind == "type":
                role, text = arg.split(":", 1)
                if self.find_and(lambda n, r, p: r == role and p not in self.typed,
                                 lambda o, p, n, r: (self.typed.add(p),
                                                     o.SetTextContents(text, dbus_interface=EDITABLE))):
                    return True
            elif kind == "until":
                if self.find_and(lambda n, r, p: n.strip().lower() == arg.lower(), lambda *a: None):
                    return True
            if not self.alive():
                raise Gone("the application left the bus")
        return False


def main():
    steps = sys.argv[1:]
    try:
        session = dbus.SessionBus()
        address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
        bus = dbus.bus.BusConnection(str(address))
    except dbus.DBusException as error:
        print(f"no accessibility bus: {error}", file=sys.stderr)
        return 4
    registry = bus.get_object(REGISTRY, ROOT, introspect=False)
    app = None
    deadline = time.monotonic() + STEP_LIMIT
    while app is None and time.monotonic() < deadline:
        try:
            count = int(registry.Get(ACCESSIBLE, "ChildCount", dbus_interface=PROPS))
            for i in range(count):
                sender, _ = registry.GetChildAtIndex(i, dbus_interface=ACCESSIBLE)
                app = str(sender)
        except dbus.DBusException:
            pass
        if app is None:
            time.sleep(0.2)
    if app is None:
        print("the application never showed on the accessibility bus", file=sys.stderr)
        return 4
    walker = Walker(bus, app)
    try:
        for step in steps:
            kind, arg = step.split(":", 1)
            if not walker.step(kind, arg):
                print(f"step not reached: {step}", file=sys.stderr)
                return 2
            print(f"done: {step}", flush=True)
        walker.walk(lambda *a: None, hidden=True)
    except Gone as gone:
        print(f"the application is gone: {gone}", file=sys.stderr)
        return 3
    if walker.problems:
        print("\n".join(sorted(set(walker.problems))), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
