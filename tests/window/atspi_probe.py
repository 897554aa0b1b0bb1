#!/usr/bin/python3
# Reads the running program's window through AT-SPI, as a screen reader does, and prints one
# line per accessible object that has a name or a description: role, name, description.
import sys

import pyatspi


def walk(node, depth=0):
    if depth > 12 or node is None:
        return
    try:
        name, description, role = node.name, node.description, node.getRoleName()
    except Exception:
        return
    if name or description:
        print(f"{role}\t{name}\t{description}")
    for child in node:
        walk(child, depth + 1)


desktop = pyatspi.Registry.getDesktop(0)
apps = [app for app in desktop if app is not None and app.name == sys.argv[1]]
if not apps:
    print("no application named " + sys.argv[1] + " on the accessibility bus", file=sys.stderr)
    sys.exit(1)
walk(apps[0])
