#!/usr/bin/python3
"""Holds the code to the map in docs/architecture.md.

The map's block of rooms (a fenced block marked `rooms`) says, once, for each
room under src/: its floor, its CMake targets, and what it may link: rooms
below it and libraries from outside. This compares that block with

  - the targets' graph that `cmake --graphviz` draws for the build folder:
    every target of src/ belongs to one room, and links only what its room
    may link (its own room's other targets too);
  - the `#include "room/..."` lines of every file in src/: a room includes
    only its own headers and those of rooms it may link;
  - the floors: a room's floor is one above the highest floor it links, and
    a room on floor 1 links no room.

Usage: check-rooms.py BUILD_FOLDER   (a configured build of this source tree)
Prints one line per difference and exits 1 when there is one.
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAP = os.path.join(ROOT, "docs", "architecture.md")


def read_map():
    """{room: (floor, [targets], [links])} from the map's rooms block."""
    text = open(MAP, encoding="utf-8").read()
    block = re.search(r"^```rooms\n(.*?)^```", text, re.S | re.M)
    if not block:
        sys.exit(f"check-rooms: {MAP} has no ```rooms block")
    rooms = {}
    for number, line in enumerate(block.group(1).splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        fields = line.split()
        if len(fields) < 3 or not fields[1].isdigit():
            sys.exit(f"check-rooms: line {number} of the rooms block is not 'ROOM FLOOR TARGETS [LINKS]': {line}")
        room, floor, targets = fields[0], int(fields[1]), fields[2].split(",")
        links = fields[3].split(",") if len(fields) > 3 else []
        rooms[room] = (floor, targets, links)
    return rooms


def library_name(label):
    """A library CMake knows by its file only (/usr/lib/libzint.so), by its
    name (zint); every other label as it stands."""
    if "/" not in label and "\\" not in label:
        return label
    base = re.split(r"[/\\]", label)[-1]
    base = re.sub(r"^lib", "", base)
    return re.sub(r"(\.dll)?\.(so|a|lib)(\.[0-9.]+)?$", "", base)


# Qt's moc, which every target with Q_OBJECT uses, and the object libraries
# that qt_add_resources makes beside a target, are the build's tools, not links.
def is_tool(label, target):
    return label == "Qt6::moc" or re.fullmatch(re.escape(target) + r"_resources_\d+", label) is not None


def read_graph(build):
    """{target: set of what it links directly} from cmake --graphviz."""
    with tempfile.TemporaryDirectory() as tmp:
        dot = os.path.join(tmp, "targets.dot")
        subprocess.run(["cmake", f"--graphviz={dot}", "."], cwd=build, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        text = open(dot, encoding="utf-8").read()
    names = dict(re.findall(r'"(node\d+)" \[ label = "([^"]+)"', text))
    links = {name: set() for name in names.values()}
    for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text):
        if not is_tool(names[b], names[a]):
            links[names[a]].add(library_name(names[b]))
    return links


def targets_of_src():
    """The targets each folder under src/ defines, from its CMakeLists.txt."""
    found = {}
    src = os.path.join(ROOT, "src")
    for room in sorted(os.listdir(src)):
        lists = os.path.join(src, room, "CMakeLists.txt")
        if not os.path.isfile(lists):
            continue
        text = open(lists, encoding="utf-8").read()
        found[room] = re.findall(r"^\s*add_(?:library|executable)\(\s*([A-Za-z0-9_.-]+)", text, re.M)
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check-rooms.py BUILD_FOLDER")
    rooms = read_map()
    graph = read_graph(sys.argv[1])
    problems = []
    room_of = {}
    for room, (_, targets, _) in rooms.items():
        for t in targets:
            room_of[t] = room

    # Every room and target of src/ is on the map, and nothing else is.
    defined = targets_of_src()
    for room, targets in defined.items():
        if room not in rooms:
            problems.append(f"src/{room} is not on the map")
            continue
        for t in targets:
            if room_of.get(t) != room:
                problems.append(f"src/{room} defines {t}, which the map gives to {room_of.get(t, 'no room')}")
    for room, (_, targets, _) in rooms.items():
        for t in targets:
            if t not in defined.get(room, []):
                problems.append(f"the map gives {room} the target {t}, which src/{room} does not define")

    # What each target links is what its room may link.
    for room, (floor, targets, allowed) in rooms.items():
        for t in targets:
            for dep in sorted(graph.get(t, ())):
                other = room_of.get(dep)
                if other == room:
                    continue
                if other is not None:
                    if other not in allowed:
                        problems.append(f"{t} ({room}) links {dep} of {other}, which the map does not let {room} link")
                elif dep not in allowed:
                    problems.append(f"{t} ({room}) links {dep}, which the map does not let {room} link")
        for link in allowed:
            if link in rooms or "::" in link or re.fullmatch(r"[a-z0-9_]+", link):
                continue
            problems.append(f"{room} may link {link}, which is neither a room nor a library's name")
        # A room's links are all used by one of its targets.
        used = set()
        for t in targets:
            for dep in graph.get(t, ()):
                used.add(room_of.get(dep, dep))
        for link in allowed:
            if link not in used:
                problems.append(f"the map lets {room} link {link}, which none of its targets links")

    # Floors: one above the highest room linked.
    for room, (floor, _, allowed) in rooms.items():
        below = [rooms[r][0] for r in allowed if r in rooms]
        should = 1 + max(below, default=0)
        if floor != should:
            problems.append(f"{room} is on floor {floor} of the map; what it links puts it on floor {should}")

    # Includes of other rooms follow the links.
    include = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')
    for room, (_, _, allowed) in rooms.items():
        folder = os.path.join(ROOT, "src", room)
        for dirpath, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(dirpath, name)
                for number, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                    m = include.match(line)
                    if not m or m.group(1) == room or m.group(1) not in rooms:
                        continue
                    if m.group(1) not in allowed:
                        problems.append(f"{os.path.relpath(path, ROOT)}:{number} includes {m.group(1)}/, "
                                        f"which the map does not let {room} link")

    for p in problems:
        print(f"check-rooms: {p}")
    if problems:
        print(f"check-rooms: {len(problems)} differences between docs/architecture.md and the code")
        return 1
    print(f"check-rooms: the map's {len(rooms)} rooms agree with the targets' graph and the includes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
