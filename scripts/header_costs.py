#!/usr/bin/env python3
"""Which headers a build tree spends its compile time on.

  python3 scripts/header_costs.py <build-dir> [--min-includers N] [--top N] [--jobs N]

For every header that at least N of the tree's objects include (read from ninja's dependency log), it
parses a file holding only that header with the flags of one object that includes it, and ranks the
headers by that parse time (the header with all it includes) times its includers. Headers share what
they include, so the figures overlap: they tell where to look, not what a change saves.
The build tree must have been built once (ninja keeps the dependency log of what it compiled).
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys
import tempfile
import time


def object_deps(build):
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], check=True, capture_output=True, text=True).stdout
    deps, current = {}, None
    for line in out.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            current = line.split(":", 1)[0]
            deps[current] = []
        elif current is not None:
            deps[current].append(os.path.normpath(os.path.join(build, line.strip())))
    return deps


def commands_by_object(build):
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    out = {}
    for e in entries:
        args = shlex.split(e["command"])
        if "-o" in args:
            obj = args[args.index("-o") + 1]
            out[os.path.normpath(obj)] = (e["directory"], args)
    return out


def parse_time(header, directory, args, scratch):
    src = os.path.join(scratch, f"h{abs(hash(header))}.cpp")
    with open(src, "w") as f:
        f.write(f'#include "{header}"\n')
    cmd, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or a.endswith((".cpp", ".cc", ".c")):
            continue
        cmd.append(a)
    # The launcher (ccache) would answer from its cache.
    if os.path.basename(cmd[0]) == "ccache":
        cmd = cmd[1:]
    cmd += ["-fsyntax-only", src]
    start = time.monotonic()
    done = subprocess.run(cmd, cwd=directory, capture_output=True, text=True)
    took = time.monotonic() - start
    return took if done.returncode == 0 else None


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("--min-includers", type=int, default=20)
    p.add_argument("--top", type=int, default=10)
    p.add_argument("--jobs", type=int, default=os.cpu_count())
    opts = p.parse_args()
    build = os.path.abspath(opts.build)
    source_root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

    deps = object_deps(build)
    commands = commands_by_object(build)
    includers = {}
    for obj, headers in deps.items():
        if obj not in commands:
            continue
        for h in headers:
            if h.endswith((".h", ".hpp", ".hxx")) or "/include/" in h and "." not in os.path.basename(h):
                includers.setdefault(h, []).append(obj)
    objects = sum(1 for o in deps if o in commands)
    candidates = {h: objs for h, objs in includers.items() if len(objs) >= opts.min_includers}

    rows = []
    with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
        futures = {}
        for h, objs in candidates.items():
            directory, args = commands[objs[0]]
            futures[pool.submit(parse_time, h, directory, args, scratch)] = h
        for fut in concurrent.futures.as_completed(futures):
            h = futures[fut]
            t = fut.result()
            if t is not None:
                rows.append((t * len(candidates[h]), t, len(candidates[h]), h))
    rows.sort(reverse=True)

    def shown(path):
        for root in (build, source_root):
            if path.startswith(root + "/"):
                return os.path.relpath(path, root)
        return path

    print(f"{objects} objects, {len(candidates)} headers included by at least {opts.min_includers} of them")
    print(f"{'parse s':>8} {'includers':>9} {'s x incl':>9}  header")
    for total, t, n, h in rows[: opts.top]:
        print(f"{t:8.2f} {n:9d} {total:9.0f}  {shown(h)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
