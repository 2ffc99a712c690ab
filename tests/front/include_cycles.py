#!/usr/bin/env python3
"""Fails when the #include "front/..." graph among the files of front/ has a cycle.

A source and its header count as one node (front/window/main_window.cpp and .h are
"front/window/main_window"), so a file including its own header is no cycle. Every group
of nodes that reach each other is printed with one cycle through it, so that whoever
breaks the rule sees where.

Usage: include_cycles.py [ROOT]   (ROOT is the checkout, by default two folders up)
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"(front/[^"]+)"', re.MULTILINE)


def read_graph(root):
    """Node name -> set of node names it includes."""
    graph = {}
    for path in sorted((root / "front").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        node = path.relative_to(root).with_suffix("").as_posix()
        edges = graph.setdefault(node, set())
        for target in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            other = pathlib.PurePosixPath(target).with_suffix("").as_posix()
            if other != node:
                edges.add(other)
    return graph


def strong_components(graph):
    """Tarjan's algorithm, without recursion; components of more than one node."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in graph:
                    continue
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def one_cycle(graph, component):
    """A shortest way from the component's first node back to itself, inside it."""
    members = set(component)
    start = component[0]
    previous = {start: None}
    frontier = [start]
    while frontier:
        following = []
        for node in frontier:
            for child in sorted(graph[node]):
                if child not in members:
                    continue
                if child == start:
                    path = [node]
                    while previous[path[-1]] is not None:
                        path.append(previous[path[-1]])
                    return list(reversed(path)) + [start]
                if child not in previous:
                    previous[child] = node
                    following.append(child)
        frontier = following
    return component


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    graph = read_graph(root)
    if not graph:
        print(f"no front/ sources under {root}")
        return 1
    components = strong_components(graph)
    for component in components:
        print("include cycle among: " + ", ".join(component))
        print("  for example: " + " -> ".join(one_cycle(graph, component)))
    if components:
        print(f"{len(components)} include cycle(s) among {len(graph)} front/ nodes")
        return 1
    print(f"no include cycle among {len(graph)} front/ nodes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
