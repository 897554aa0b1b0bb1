#!/usr/bin/python3
# Where a screen reader finds an object of the running program: the centre, on the screen, of
# the first one showing with the role and the name given, as "X Y"; status 1 if there is none.
# Usage: atspi_where.py APPLICATION ROLE NAME
import sys

import pyatspi


def find(node, role, name, depth=0):
    if depth > 16 or node is None:
        return None
    try:
        if node.getRoleName() == role and node.name == name:
            if node.getState().contains(pyatspi.STATE_SHOWING):
                return node
        children = list(node)
    except Exception:
        return None
    for child in children:
        found = find(child, role, name, depth + 1)
        if found is not None:
            return found
    return None


application, role, name = sys.argv[1:4]
desktop = pyatspi.Registry.getDesktop(0)
for app in desktop:
    if app is not None and app.name == application:
        found = find(app, role, name)
        if found is not None:
            box = found.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            print(box.x + box.width // 2, box.y + box.height // 2)
            sys.exit(0)
sys.exit(1)
