#!/usr/bin/python3
"""table.py OUTDIR: the table of what a person waits for, from the runs drive.py wrote in OUTDIR
(BUILD_SIZE_ROUND.json, with BUILD_1000paste_ROUND.json for the paste). One column per build,
one table per size: each figure is the median over the rounds (over every input of the kind in
every round), with the worst round's own median in brackets; the load when each run started."""
import collections, glob, json, os, statistics, sys

outdir = sys.argv[1]
runs = collections.defaultdict(list)  # (build, size) -> runs
builds = []
for path in sorted(glob.glob(os.path.join(outdir, "*.json"))):
    r = json.load(open(path))
    build, size, _ = os.path.basename(path)[:-5].rsplit("_", 2)
    if build not in builds: builds.append(build)
    ping = []
    pp = path[:-5] + ".ping"
    if os.path.exists(pp):
        ping = [tuple(map(float, l.split()[:2])) for l in open(pp) if l[0] != "#" and len(l.split()) >= 2]
    r["_ping"] = ping
    runs[(build, size)].append(r)

def ping_freeze(r, t0, t1):
    w = [s + d - max(s, t0) for s, d in r["_ping"] if s + d >= t0 and s <= t1]
    return 1000 * max(w) if w else None

def values(r, prefix, what):
    out = []
    for e in r.get("edits", []):
        if not e["name"].startswith(prefix): continue
        if what == "ping": v = ping_freeze(r, e["t_mark"], e["t_end"])
        elif what == "a11y": v = e.get("stall_max_ms")
        else: v = e.get("ldd_final_ms")
        if v is not None: out.append(v)
    return out

def run_figure(r, key):
    """One run's figure for `key`: a list of values (several inputs of a kind) or None."""
    if key[0] in ("ping", "a11y", "ldd"): return values(r, key[1], key[0])
    if key[0] == "ratio":
        a, b = r.get(key[1]), r.get("rss_open_mb")
        return [a / b] if a and b else []
    v = r.get(key[1])
    return [v] if v is not None else []

def cell(build, size, key, unit, scale=1, digits=0):
    rs = runs.get((build, size), [])
    per_run = [run_figure(r, key) for r in rs]
    every = [v * scale for vs in per_run for v in vs]
    if not every: return "-"
    worst = max(statistics.median(vs) * scale for vs in per_run if vs)
    f = lambda x: f"{x:,.{digits}f}"
    return f"{f(statistics.median(every))}{unit} ({f(worst)})" if len(per_run) > 1 else f"{f(statistics.median(every))}{unit}"

ROWS = [
    ("undo of a delete: freeze, ping / accessibility", "< 100 ms", [(("ping", "undo"), " ms"), (("a11y", "undo"), " ms")]),
    ("redo of a delete: freeze, ping / accessibility", "< 100 ms", [(("ping", "redo"), " ms"), (("a11y", "redo"), " ms")]),
    ("delete: freeze", "< 100 ms", [(("ping", "delete"), " ms")]),
    ("rename in \"Entité\": freeze", "< 100 ms", [(("ping", "rename_ok"), " ms")]),
    ("arrow move; drag release: freeze", "< 100 ms", [(("ping", "arrow"), " ms"), (("ping", "drag_release"), " ms")]),
    ("time to the LDD pane: delete, undo, redo", "< 1 s", [(("ldd", "delete"), " s", 0.001, 2), (("ldd", "undo"), " s", 0.001, 2), (("ldd", "redo"), " s", 0.001, 2)]),
    ("time to the LDD pane: a rename after a pause", "< 1 s", [(("ldd", "rename_ok"), " s", 0.001, 2)]),
    ("memory when the result shows, after 21 edits, against after the open", "<= 1.5", [(("ratio", "rss_after21_mb"), "", 1, 2), (("value", "rss_after21_mb"), " MB")]),
    ("memory 3 s later, against after the open", "<= 1.25", [(("ratio", "rss_after21_pause3_mb"), "", 1, 2)]),
    ("memory after the open; its peak during the open", "peak no higher than before", [(("value", "rss_open_mb"), " MB"), (("value", "hwm_open_mb"), " MB")]),
    ("open: model painted; panes filled", "< 3 s; < 5 s", [(("value", "open_model_paint_s"), " s", 1, 1), (("value", "open_ldd_filled_s"), " s", 1, 1)]),
]
PASTE = ("paste of 1,000 entities: freeze, ping", "< 300 ms", [(("ping", "paste"), " ms")])

sizes = sorted({s for _, s in runs if s.isdigit()}, key=int)
for size in sizes:
    rounds = max(len(runs.get((b, size), [])) for b in builds)
    print(f"\n### {int(size):,} entities, {rounds} round{'s' if rounds > 1 else ''}: median (worst round)\n")
    print("| what | " + " | ".join(builds) + " | target |")
    print("|---" * (len(builds) + 2) + "|")
    rows = ROWS + ([PASTE] if any((b, "1000paste") in runs for b in builds) and size == "5000" else [])
    for name, target, parts in rows:
        cells = []
        for b in builds:
            sz = "1000paste" if parts[0][0][1] == "paste" else size
            cells.append("; ".join(cell(b, sz, p[0], p[1], *(p[2:] or [])) for p in parts).replace("; ", " / ", 1) if "ping / accessibility" in name
                         else "; ".join(cell(b, sz, p[0], p[1], *(p[2:] or [])) for p in parts))
        print(f"| {name} | " + " | ".join(cells) + f" | {target} |")
    for b in builds:
        rs = runs.get((b, size), [])
        loads = ", ".join(f"{r['load_start'][0]}-{(r.get('load_end') or ['?'])[0]}" for r in rs)
        errors = [r["rename_error"] for r in rs if r.get("rename_error")]
        print(f"\n{b}: load (1 min) at the start and end of each run: {loads}" + (f"; rename failed: {errors}" if errors else ""))
