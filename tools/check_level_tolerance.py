#!/usr/bin/env python3
"""Plays every level's solution with its input a little off, the way a player's finger is:
every swipe and tap early or late by some frames, every swipe's chord moved sideways, and
prints which of those variants still win.

    python3 tools/check_level_tolerance.py [--kegloop PATH] [--content DIR]
        [--frames -10,-5,5,10,20] [--shift 0.3] [--each] [--window N] [--in-order] [--size WxH]
        [--jobs N] [MODE:N ...]

A variant is the level file with its solution changed, played by `kegloop verify
--content-dir COPY MODE:N` in a copy of the content folder. A frame offset moves every press
of the solution by that many frames (the run gets longer by as much, so a late variant has as
long to win). A position offset moves each swipe by that distance at right angles to its chord
(+ is to the left of the stroke's direction) and each tap by that distance up (+) or down.
--each also moves each press of a level with several presses on its own, early and late by the
largest frame offsets, and plays the solution without each of its presses: a level that asks
for all of them must not be won without one ("!" marks such a win).
--window N also plays every frame offset from -N to +N and shows the run of offsets around the
solution that all win (the time a player has to get it right).
--in-order plays each variant after the levels before it in its mode, in one verify run, as
`kegloop verify` does: the physics world then starts from another history, which shows how
much a win leans on chance.
--size plays on a screen of that shape (default 540x960): a wide one shows more at the sides.
Cells show the frame of the win, or "LOST" / "none" (no outcome) / "OFF" (no outcome, and a
ball out of the player's reach: off the screen or up behind the HUD) / "fail" (verify broke).
The exit code is 1 when a variant of the table comes out wrong.
"""
import argparse
import concurrent.futures
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

MODES = ["normal", "challenge", "time", "limit"]


def strip_comments(text):
    """JSON with // and /* */ comments, as the content files allow, to plain JSON."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def find_kegloop(root):
    """The newest kegloop binary under build/, for a run without --kegloop."""
    found = [p for p in glob.glob(os.path.join(root, "build", "*", "kegloop")) if os.access(p, os.X_OK)]
    return max(found, key=os.path.getmtime) if found else None


def level_files(content, wanted):
    levels = []
    for mode in MODES:
        for path in sorted(glob.glob(os.path.join(content, "levels", mode, "[0-9][0-9][0-9].json"))):
            n = int(os.path.basename(path)[:3])
            key = f"{mode}:{n}"
            if wanted and key not in wanted and mode not in wanted:
                continue
            try:
                with open(path) as f:
                    level = json.loads(strip_comments(f.read()))
            except (OSError, ValueError) as e:
                print(f"check_level_tolerance: {path}: skipped, not readable JSON ({e})", file=sys.stderr)
                continue
            if isinstance(level, dict) and isinstance(level.get("solution"), dict):
                levels.append((key, mode, n, level))
    return levels


def presses(sol):
    return [("swipe", i) for i in range(len(sol.get("swipes", [])))] + \
           [("tap", i) for i in range(len(sol.get("taps", [])))]


def without(sol, press):
    s = json.loads(json.dumps(sol))
    kind, i = press
    del s["swipes" if kind == "swipe" else "taps"][i]
    return s


def moved(sol, frames=0, shift=0.0, only=None):
    """The solution with its presses (or only the press `only`) moved in time and space."""
    s = json.loads(json.dumps(sol))
    for kind, i in presses(s):
        if only is not None and only != (kind, i):
            continue
        e = s["swipes" if kind == "swipe" else "taps"][i]
        e["frame"] = max(0, e["frame"] + frames)
        if kind == "swipe":
            (ax, ay), (bx, by) = e["from"], e["to"]
            dx, dy = bx - ax, by - ay
            d = (dx * dx + dy * dy) ** 0.5 or 1.0
            nx, ny = -dy / d * shift, dx / d * shift
            e["from"] = [round(ax + nx, 3), round(ay + ny, 3)]
            e["to"] = [round(bx + nx, 3), round(by + ny, 3)]
        else:
            e["at"] = [e["at"][0], round(e["at"][1] + shift, 3)]
    s["frames"] = s.get("frames", 600) + max(0, frames)
    return s


def variants(sol, frame_offsets, shift, each):
    out = [("as is", sol)]
    out += [(f"{f:+d}f", moved(sol, frames=f)) for f in frame_offsets]
    if shift:
        out += [(f"{d:+.1f}u", moved(sol, shift=d)) for d in (-shift, shift)]
    ps = presses(sol)
    if each and len(ps) > 1 and frame_offsets:
        late, early = max(frame_offsets), min(frame_offsets)
        for kind, i in ps:
            for f in (early, late):
                out.append((f"{kind}{i + 1} {f:+d}f", moved(sol, frames=f, only=(kind, i))))
    if each and len(ps) > 1:
        out += [(f"no {kind}{i + 1}", without(sol, (kind, i))) for kind, i in ps]
    return out


RESULT = r"^verify: {mode} {n}: solution: (won|lost|no outcome|did not start)(?: after (\d+) frames)?(, with a ball off screen)?"


def play(kegloop, copy, mode, n, level, sol, in_order=False, size=None):
    """Writes the level with `sol` into the content copy and verifies it; a cell of the table."""
    lv = dict(level)
    lv["solution"] = sol
    with open(os.path.join(copy, "levels", mode, f"{n:03d}.json"), "w") as f:
        json.dump(lv, f)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    names = [f"{mode}:{k}" for k in range(1, n + 1)] if in_order else [f"{mode}:{n}"]
    try:
        r = subprocess.run([kegloop, "verify", "--content-dir", copy] + (["--size", size] if size else []) + names,
                           capture_output=True, text=True, env=env, timeout=600)
    except subprocess.TimeoutExpired:
        return "fail", False
    for line in r.stdout.splitlines():
        m = re.match(RESULT.format(mode=mode, n=n), line)
        if m:
            if m.group(1) == "won":
                return m.group(2), True
            return ("LOST" if m.group(1) == "lost" else "OFF" if m.group(3) else "none"), False
    return "fail", False


def window(wins, most):
    """The run of winning offsets around 0, as "-a..+b" ("-" when the solution itself fails)."""
    if not wins(0):
        return "-"
    lo = hi = 0
    while lo > -most and wins(lo - 1):
        lo -= 1
    while hi < most and wins(hi + 1):
        hi += 1
    return f"{lo:+d}..{hi:+d}" + ("" if -lo < most and hi < most else " (scan edge)")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("levels", nargs="*", help="MODE or MODE:N (default: every level with a solution)")
    ap.add_argument("--kegloop", help="the game binary (default: the newest build/*/kegloop)")
    ap.add_argument("--content", default=os.path.join(root, "content"))
    ap.add_argument("--frames", default="-10,-5,5,10,20", help="frame offsets, comma separated")
    ap.add_argument("--shift", type=float, default=0.3, help="sideways offset of swipes and taps, world units (0: none)")
    ap.add_argument("--each", action="store_true", help="also move each press of a several-press level alone")
    ap.add_argument("--window", type=int, default=0, help="scan frame offsets -N..N for the winning window")
    ap.add_argument("--in-order", action="store_true", help="play each variant after the levels before it")
    ap.add_argument("--size", help="the screen to play on, WxH pixels (default: verify's 540x960)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    args = ap.parse_args()

    kegloop = args.kegloop or find_kegloop(root)
    if not kegloop or not os.access(kegloop, os.X_OK):
        sys.exit("check_level_tolerance: no kegloop binary; build one or pass --kegloop")
    try:
        offsets = [int(x) for x in args.frames.split(",") if x.strip()]
    except ValueError:
        sys.exit(f"check_level_tolerance: --frames expects whole numbers, got {args.frames!r}")
    levels = level_files(args.content, set(args.levels))
    if not levels:
        sys.exit("check_level_tolerance: no level with a solution matches")

    jobs = [(key, mode, n, level, name, sol)
            for key, mode, n, level in levels
            for name, sol in variants(level["solution"], offsets, args.shift, args.each)]
    shown = len(jobs)
    scan = [f for f in range(-args.window, args.window + 1) if f]
    jobs += [(key, mode, n, level, f, moved(level["solution"], frames=f)) for key, mode, n, level in levels for f in scan]
    tmp = tempfile.mkdtemp(prefix="kegloop-tolerance-")
    try:
        workers = max(1, min(args.jobs, len(jobs)))
        copies = []
        for w in range(workers):
            copies.append(os.path.join(tmp, str(w)))
            shutil.copytree(args.content, copies[-1])
        # Each worker owns one copy; jobs go to workers round-robin.
        def run_share(w):
            return [(j, play(kegloop, copies[w], j[1], j[2], j[3], j[5], args.in_order, args.size))
                    for j in jobs[w::workers]]
        results = {}
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            for share in pool.map(run_share, range(workers)):
                for j, cell in share:
                    results[(j[0], j[4])] = cell
    finally:
        shutil.rmtree(tmp, ignore_errors=True)

    # Columns: the moves of every press, then single presses moved, then presses left out.
    names = []
    for group in (lambda n: " " not in n or n == "as is", lambda n: not n.startswith("no ") and " " in n,
                  lambda n: n.startswith("no ")):
        for j in jobs[:shown]:
            if group(j[4]) and j[4] not in names:
                names.append(j[4])
    width = max(8, *(len(n) for n in names))
    print("level".ljust(13) + "".join(n.rjust(width + 1) for n in names) + ("   window" if scan else ""))
    bad = 0
    for key, *_ in levels:
        row = key.ljust(13)
        for name in names:
            cell = results.get((key, name))
            if cell is None:
                row += "".rjust(width + 1)
                continue
            text, won = cell
            if name.startswith("no "):   # a press left out: winning is the fault
                bad += won
                text = text + "!" if won else text
            else:
                bad += not won
            row += text.rjust(width + 1)
        if scan:
            def wins(f, key=key):
                return results[(key, "as is" if f == 0 else f)][1]
            row += "   " + window(wins, args.window)
        print(row)
    print(f"tolerance: {shown - bad} of {shown} variants came out right")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
