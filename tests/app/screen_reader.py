"""Reads a running program over the desktop's accessibility bus as a screen reader does.

Prints one JSON object: the first levels of the program's accessibility tree as lines ("tree"), its
first table's size, column headers and descriptions and the cells of its first row ("table"), and its
links ("links"). Each --press NAME presses the link of that name through its action, as a screen
reader's "activate" does; "pressed" names the actions used, in order (empty where there was no such
link or action).
"""

import argparse
import json
import sys
import time

import pyatspi


def find_application(name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        time.sleep(0.2)
    return None


def describe(node):
    line = "[%s] %r" % (node.getRoleName(), node.name)
    if node.description:
        line += " (%s)" % node.description
    return line


# Only what a screen reader presents: showing objects. A table's cells are read through its table
# interface, never enumerated: it may hold millions of them.
def walk(node, depth, max_depth, lines, found):
    lines.append("  " * depth + describe(node))
    role = node.getRole()
    if role == pyatspi.ROLE_TABLE:
        found["tables"].append(node)
    elif role == pyatspi.ROLE_LINK:
        found["links"].append(node)
    if node.getState().contains(pyatspi.STATE_MANAGES_DESCENDANTS):
        lines.append("  " * (depth + 1) + "(%d children, read through the table)" % node.childCount)
        return
    if depth == max_depth:
        return
    for child in node:
        if child is not None and child.getState().contains(pyatspi.STATE_SHOWING):
            walk(child, depth + 1, max_depth, lines, found)


def read_table(table):
    cells = table.queryTable()
    columns = cells.nColumns
    return {
        "name": table.name,
        "rows": cells.nRows,
        "columns": columns,
        "headers": [cells.getColumnHeader(c).name for c in range(columns)],
        "descriptions": [cells.getColumnDescription(c) for c in range(columns)],
        "row0": [cells.getAccessibleAt(0, c).name for c in range(columns)],
        "row0_roles": sorted({cells.getAccessibleAt(0, c).getRoleName() for c in range(columns)}),
    }


def press(link):
    actions = link.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    for i, name in enumerate(names):
        if name.lower() in ("press", "click", "activate", "jump"):
            actions.doAction(i)
            return name
    print("link %r has no press action among %r" % (link.name, names), file=sys.stderr)
    return ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--application", required=True)
    parser.add_argument("--depth", type=int, default=8)
    parser.add_argument("--press", action="append", default=[])
    arguments = parser.parse_args()

    application = find_application(arguments.application, 30)
    if application is None:
        names = [a.name for a in pyatspi.Registry.getDesktop(0) if a is not None]
        raise SystemExit("no application %r on the bus; there are %r" % (arguments.application, names))
    lines = []
    found = {"tables": [], "links": []}
    walk(application, 0, arguments.depth, lines, found)
    result = {
        "tree": lines,
        "table": read_table(found["tables"][0]) if found["tables"] else None,
        "links": [{"name": l.name, "description": l.description} for l in found["links"]],
    }
    result["pressed"] = []
    for name in arguments.press:
        link = next((l for l in found["links"] if l.name == name), None)
        result["pressed"].append(press(link) if link is not None else "")
    json.dump(result, sys.stdout, indent=1)


if __name__ == "__main__":
    main()
