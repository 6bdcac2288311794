#!/usr/bin/env python3
"""Checks that the program's libraries depend only downward.

Reads the build's CMake code model (file API, asked for by tools/setup.sh) and
the archives' symbol tables, and fails when
  - the declared links between the program's libraries form a cycle, or
  - a library uses a symbol that only a library outside its declared links
    defines (a call up the layers, or a link the CMakeLists forgot).
Usage: tools/check-layers.py <build-dir>
"""
import glob
import json
import os
import subprocess
import sys
from collections import defaultdict

PREFIX = "Palimor"


def load_targets(build):
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    index = glob.glob(os.path.join(reply, "codemodel-v2-*.json"))
    if not index:
        sys.exit(f"check-layers: no CMake code model in {build} (configure with tools/setup.sh)")
    model = json.load(open(index[0]))
    targets = {}
    for entry in model["configurations"][0]["targets"]:
        target = json.load(open(os.path.join(reply, entry["jsonFile"])))
        targets[target["id"]] = target
    return targets


def symbols(archive, *flags):
    out = subprocess.run(["nm", "-g", *flags, archive], capture_output=True, text=True, check=True).stdout
    return out.splitlines()


def find_cycles(graph):
    order, low, stack, on_stack, cycles = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        order[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in graph.get(node, ()):
            if nxt not in order:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], order[nxt])
        if low[node] == order[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                cycles.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in graph:
        if node not in order:
            visit(node)
    return cycles


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    targets = load_targets(build)
    names = {tid: t["name"] for tid, t in targets.items()}
    links = {t["name"]: [names[d["id"]] for d in t.get("dependencies", [])] for t in targets.values()}
    libraries = {t["name"]: t for t in targets.values()
                 if t["type"] == "STATIC_LIBRARY" and t["name"].startswith(PREFIX)}

    def reachable(name):
        seen, todo = set(), [name]
        while todo:
            for nxt in links.get(todo.pop(), ()):
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        return seen

    failures = []
    program_graph = {n: [d for d in links.get(n, ()) if d in libraries] for n in libraries}
    for cycle in find_cycles(program_graph):
        failures.append("libraries linking each other: " + ", ".join(cycle))

    defined_by = defaultdict(set)
    undefined = {}
    for name, target in libraries.items():
        archive = os.path.join(build, target["artifacts"][0]["path"])
        if not os.path.exists(archive):
            failures.append(f"{name}: archive missing (build first)")
            continue
        for line in symbols(archive, "--defined-only"):
            parts = line.split()
            if len(parts) == 3 and parts[1] in "TDBRVW":
                defined_by[parts[2]].add(name)
        undefined[name] = {line.split()[-1] for line in symbols(archive, "-u") if line.strip()}

    for name, wanted in sorted(undefined.items()):
        allowed = reachable(name) | {name}
        outside = defaultdict(list)
        for symbol in wanted:
            owners = defined_by.get(symbol)
            if owners and not owners & allowed:
                outside[", ".join(sorted(owners))].append(symbol)
        for owners, found in sorted(outside.items()):
            shown = subprocess.run(["c++filt", *sorted(found)[:3]], capture_output=True, text=True).stdout.split("\n")
            failures.append(f"{name} uses {owners}, which it does not link ({len(found)} symbols, e.g. "
                            + "; ".join(s for s in shown if s) + ")")

    for failure in failures:
        print("check-layers:", failure)
    if failures:
        return 1
    print(f"check-layers: {len(libraries)} libraries depend only downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
