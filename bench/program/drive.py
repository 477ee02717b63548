#!/usr/bin/python3
"""drive.py PROG MODEL OUTDIR LABEL [paste]: opens MODEL in PROG under the current X display and
accessibility bus (in_x.sh), times the open, then edits with real keys and mouse gestures
(xdotool): 5 arrow moves, a Delete, Ctrl+Z / Ctrl+Y seven times, Ctrl+Z, a rename in "Entité"
after a pause, a drag of 30 moves and its release, and with "paste" a paste of the whole model.
Two probes time each input: lat.py (the accessibility bus, which also reads the LDD pane's
character count, so the time until the pane shows the result) and the ping probe (PING, the
program_xping the build made, sending _NET_WM_PING to the window every 10 ms). Memory: after the
open, its peak, when the result of the 21st edit shows and 3 s later. IDLE_S seconds of idle
processor time at the end (0 by default). PERF_OUT=FILE records the program with perf from the
end of the open (PERF_FREQ samples a second, 250 by default), to see where its time goes.
Writes OUTDIR/LABEL.json, .lat and .ping."""
import ctypes, json, os, subprocess, sys, time, shutil, tempfile
import gi
gi.require_version('Atspi', '2.0')
from gi.repository import Atspi
Atspi.set_timeout(180000, 180000)
HERE = os.path.dirname(os.path.abspath(__file__))
prog, model, outdir, label = sys.argv[1:5]
do_paste = len(sys.argv) > 5 and sys.argv[5] == "paste"
os.makedirs(outdir, exist_ok=True)
res = {"label": label, "prog": prog, "model": model, "load_start": open("/proc/loadavg").read().split()[:3]}

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong; x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong; x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.c_void_p]
dpy = x11.XOpenDisplay(None); root = x11.XDefaultRootWindow(dpy)
def pixel(x, y):
    img = x11.XGetImage(dpy, root, x, y, 1, 1, 0xFFFFFFFF, 2)
    p = x11.XGetPixel(img, 0, 0); x11.XDestroyImage(img)
    return ((p >> 16) & 255, (p >> 8) & 255, p & 255)

def xdo(*a): subprocess.run(["xdotool", *a], check=True)
def cpu_s(pid):
    f = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(f[11]) + int(f[12])) / os.sysconf("SC_CLK_TCK")
def threads_cpu(pid):
    out = {}
    for t in os.listdir(f"/proc/{pid}/task"):
        try:
            raw = open(f"/proc/{pid}/task/{t}/stat").read()
            name = raw[raw.index("(") + 1:raw.rindex(")")]; f = raw.rsplit(")", 1)[1].split()
            out[t] = (name, (int(f[11]) + int(f[12])) / os.sysconf("SC_CLK_TCK"))
        except Exception: pass
    return out
def status_mb(pid, key):
    for l in open(f"/proc/{pid}/status"):
        if l.startswith(key): return int(l.split()[1]) / 1024
    return None
def rss_mb(pid):
    for l in open(f"/proc/{pid}/status"):
        if l.startswith("VmRSS"): return int(l.split()[1]) / 1024
    return None

home = tempfile.mkdtemp(prefix="zzhome")
env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/c", XDG_DATA_HOME=home + "/d", XDG_CACHE_HOME=home + "/k")
NOA11Y = bool(os.environ.get("NOA11Y"))
if NOA11Y: env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None); env["QT_ACCESSIBILITY"] = "0"
res["noa11y"] = NOA11Y
latlog = os.path.join(outdir, label + (".ping" if NOA11Y else ".lat"))
t_launch = time.monotonic()
app = subprocess.Popen([prog, model], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
lat = None if NOA11Y else subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "lat.py"), latlog, str(t_launch)])

samples = []; meta = {}; _pos = [0]
def read_lat():
    try:
        with open(latlog) as f:
            f.seek(_pos[0]); data = f.read()
    except FileNotFoundError:
        return
    cut = data.rfind("\n")
    if cut < 0: return
    _pos[0] += cut + 1
    for l in data[:cut].split("\n"):
        if l.startswith("#"):
            p = l.split(); meta[p[1]] = float(p[2])
        elif l:
            t0, d, n = l.split(); samples.append((float(t0), float(d), int(n)))

# --- the open
t_window = t_model = None
TS = float(os.environ.get("TSCALE", "1"))
deadline = time.monotonic() + 180 * TS
# The program opens maximised; the pixels and clicks below are for a window of 81 % of each side
# of the 1400 x 900 screen, centred, so the driver puts it there as soon as it shows.
def main_window():
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.pid)], capture_output=True, text=True)
    best = None
    for w in r.stdout.split():
        g = subprocess.run(["xdotool", "getwindowgeometry", "--shell", w], capture_output=True, text=True).stdout
        d = dict(l.split("=", 1) for l in g.split() if "=" in l)
        area = int(d.get("WIDTH", 0)) * int(d.get("HEIGHT", 0))
        if best is None or area > best[0]: best = (area, w)
    return best and best[1]
wid = None
while wid is None and time.monotonic() < deadline:
    wid = main_window()
    if wid is None: time.sleep(0.05)
if wid:
    xdo("windowsize", wid, "1134", "729"); xdo("windowmove", wid, "133", "85")
res["window_id"] = wid
while (t_window is None or t_model is None) and time.monotonic() < deadline:
    now = time.monotonic()
    if t_window is None and pixel(600, 150) == (239, 239, 239): t_window = now
    if t_model is None and pixel(418, 262) == (255, 223, 128): t_model = now
    time.sleep(0.01)
res["open_window_s"] = t_window and t_window - t_launch
res["t_launch"] = t_launch
xping = None
PING = os.environ.get("PING", "")
if PING:
    wid = None
    for _ in range(50):
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.pid)], capture_output=True, text=True)
        ids = r.stdout.split()
        if ids: wid = ids[0]; break
        time.sleep(0.1)
    res["xping_window"] = wid
    if wid:
        xping = subprocess.Popen([PING, wid, os.path.join(outdir, label + ".ping")])
        res["t_xping"] = time.monotonic()
res["open_model_paint_s"] = t_model and t_model - t_launch

def settle(t_mark, base, expect_change, quiet=1.5, timeout=90):
    timeout *= TS
    if NOA11Y: expect_change = False; quiet = max(quiet, float(os.environ.get("NOA11Y_QUIET", "5")))
    end = t_mark + timeout
    while time.monotonic() < end:
        time.sleep(0.05); read_lat()
        now = time.monotonic()
        if not samples or now - (samples[-1][0] + samples[-1][1]) > 0.1: continue
        if now - t_mark < quiet: continue
        recent = [s for s in samples if s[0] >= now - quiet]
        if any(s[1] > 0.03 for s in recent): continue
        if expect_change:
            after = [s for s in samples if s[0] + s[1] >= t_mark]
            if not any(s[2] != base and s[2] > 0 for s in after): continue
            if len({s[2] for s in recent}) > 1: continue
        return now
    return None

def measure(name, t_mark, base, t_end):
    win = [s for s in samples if s[0] + s[1] >= t_mark and s[0] <= t_end]
    stalls = [s[0] + s[1] - max(s[0], t_mark) for s in win]
    m = {"stall_max_ms": round(1000 * max(stalls), 1) if stalls else None,
         "stall_sum50_ms": round(1000 * sum(x for x in stalls if x > 0.05), 1)}
    first = next((s for s in win if s[2] != base and s[2] > 0), None)
    if first is not None:
        final = win[-1][2]
        last = next((s for s in win if s[2] == final), None)
        m["ldd_first_ms"] = round(1000 * (first[0] + first[1] - t_mark), 1)
        m["ldd_final_ms"] = round(1000 * (last[0] + last[1] - t_mark), 1)
        m["ldd_count"] = final
    m["settled_ms"] = round(1000 * (t_end - t_mark), 1)
    m["t_mark"] = round(t_mark, 4); m["t_end"] = round(t_end, 4)
    res.setdefault("edits", []).append(dict(name=name, **m))
    print(label, name, m, flush=True)

# panes filled: the count stays the same 3 s with the interface answering
t_q = time.monotonic()
while True:
    time.sleep(0.1); read_lat(); now = time.monotonic()
    if now - t_launch > 240 * TS: break
    if not samples or now - (samples[-1][0] + samples[-1][1]) > 0.1: continue
    rec = [s for s in samples if s[0] >= now - 3]
    if samples[0][0] > now - 3 or (samples[-1][2] < 1000 and not NOA11Y): continue
    if NOA11Y and now - t_launch < float(os.environ.get("NOA11Y_OPEN_MIN", "8")): continue
    if len({s[2] for s in rec}) == 1 and all(s[1] < 0.03 for s in rec): break
final = samples[-1][2]
first_final = next(s for s in samples if s[2] == final)
res["open_bus_s"] = meta.get("bus", 0) - t_launch
res["open_ldd_filled_s"] = first_final[0] + first_final[1] - t_launch
res["ldd_chars"] = final
res["open_stall_max_ms"] = round(1000 * max(s[1] for s in samples), 1)
res["rss_open_mb"] = rss_mb(app.pid)
res["hwm_open_mb"] = status_mb(app.pid, "VmHWM"); res["cpu_open_s"] = cpu_s(app.pid)
print(label, "open", {k: res[k] for k in res if k.startswith("open") or k.startswith("rss")}, flush=True)

perf = None
if os.environ.get("PERF_OUT"):
    perf = subprocess.Popen(["perf", "record", "-F", os.environ.get("PERF_FREQ", "250"), "--call-graph", "dwarf,16384",
                             "-p", str(app.pid), "-o", os.environ["PERF_OUT"]], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(2)
def cur(): read_lat(); return samples[-1][2]
def edit(name, action, expect_change):
    base = cur(); t = time.monotonic(); action()
    te = settle(t, base, expect_change) or time.monotonic()
    measure(name, t, base, te)

xdo("mousemove", "418", "262", "click", "1"); time.sleep(1.5)
for i in range(5): edit(f"arrow{i+1}", lambda: xdo("key", "Right"), False)
edit("delete", lambda: xdo("key", "Delete"), True)
for i in range(7):
    edit(f"undo{i+1}", lambda: xdo("key", "ctrl+z"), True)
    edit(f"redo{i+1}", lambda: xdo("key", "ctrl+y"), True)
edit("undo8", lambda: xdo("key", "ctrl+z"), True)
res["rss_after21_mb"] = rss_mb(app.pid)
time.sleep(3); res["rss_after21_pause3_mb"] = rss_mb(app.pid)
res["cpu_after21_s"] = cpu_s(app.pid)
print(label, "rss21", res["rss_after21_mb"], res["rss_after21_pause3_mb"], flush=True)

# --- rename an attribute in the "Entité" dialog
def find_app():
    desk = Atspi.get_desktop(0)
    for i in range(desk.get_child_count()):
        a = desk.get_child_at_index(i)
        if a is not None and a.get_name() == "Zizarir": return a
def walk(n, d=0):
    if n is None or d > 25: return
    yield n
    try: c = n.get_child_count()
    except Exception: return
    for i in range(c):
        try: yield from walk(n.get_child_at_index(i), d + 1)
        except Exception: pass
def center(n):
    e = n.get_extents(Atspi.CoordType.SCREEN); return str(e.x + e.width // 2), str(e.y + e.height // 2)
try:
    if NOA11Y: raise RuntimeError("rename skipped: no accessibility")
    xdo("mousemove", "490", "262", "click", "1"); time.sleep(1.0)
    xdo("mousemove", "490", "262", "click", "--repeat", "2", "--delay", "60", "1")
    za = find_app(); dlg = None; end = time.monotonic() + 30
    while dlg is None and time.monotonic() < end:
        za.clear_cache()
        for i in range(za.get_child_count()):
            c = za.get_child_at_index(i)
            if c and c.get_role_name() == "dialog" and c.get_name() == "Entité": dlg = c
        time.sleep(0.2)
    nodes = list(walk(dlg))
    cell = next(n for n in nodes if n.get_role_name() == "table cell" and n.get_name() == "nom_0")
    xdo("mousemove", *center(cell), "click", "1"); time.sleep(0.5)
    ren = next(n for n in nodes if n.get_role_name() == "push button" and n.get_name() == "Renommer")
    xdo("mousemove", *center(ren), "click", "1"); time.sleep(1.0)
    xdo("key", "ctrl+a"); xdo("type", "--delay", "20", "nom_0"); xdo("key", "Tab")
    xdo("type", "--delay", "20", "libelle_0"); xdo("key", "Return"); time.sleep(1.0)
    ok = [n for n in walk(dlg) if n.get_role_name() == "push button" and n.get_name() == "OK"][-1]
    okc = center(ok); xdo("mousemove", *okc); time.sleep(0.3)
    edit("rename_ok", lambda: xdo("click", "1"), True)
except Exception as e:
    print(label, "rename failed", repr(e), flush=True); res["rename_error"] = repr(e)
    if not NOA11Y: subprocess.run(["import", "-window", "root", os.path.join(outdir, label + "_rename_fail.png")])

# --- a drag of "Entité 0": 30 moves 20 ms apart, then the release
xdo("mousemove", "490", "262", "click", "1"); time.sleep(1.5)
read_lat(); base = cur()
xdo("mousemove", "490", "262", "mousedown", "1"); time.sleep(0.3)
chain = []
for i in range(30):
    chain += ["mousemove", str(490 + 4 * (i + 1)), str(262 + 3 * (i + 1)), "sleep", "0.02"]
t_moves = time.monotonic()
xdo(*chain)
t_last = time.monotonic()
res["drag_t"] = [t_moves, t_last]
time.sleep(0.3)
read_lat()
moves = [s for s in samples if s[0] + s[1] >= t_moves and s[0] <= t_last]
ms = [s[0] + s[1] - max(s[0], t_moves) for s in moves]
# the lag: from the last move to the first quick answer after it
lag = next((s[0] + s[1] - t_last for s in samples if s[0] >= t_last and s[1] < 0.02), None)
res["drag"] = {"moves_s": round(t_last - t_moves, 3), "stall_max_ms": round(1000 * max(ms), 1) if ms else None,
               "stall_sum50_ms": round(1000 * sum(x for x in ms if x > 0.05), 1),
               "samples": len(moves), "lag_after_last_move_ms": lag and round(1000 * lag, 1)}
print(label, "drag", res["drag"], flush=True)
edit("drag_release", lambda: xdo("mouseup", "1"), False)
if os.environ.get("SHOTS"): subprocess.run(["import", "-window", "root", os.path.join(outdir, label + "_afterdrag.png")])

if do_paste:
    xdo("key", "ctrl+a"); time.sleep(0.5); settle(time.monotonic(), cur(), False)
    xdo("key", "ctrl+c"); time.sleep(0.5); settle(time.monotonic(), cur(), False)
    edit("paste", lambda: xdo("key", "ctrl+v"), True)
    if os.environ.get("SHOTS"): subprocess.run(["import", "-window", "root", os.path.join(outdir, label + "_afterpaste.png")])
time.sleep(1.0); settle(time.monotonic(), cur(), False)
if lat is not None: lat.terminate(); lat.wait(10)
if xping is not None: xping.terminate(); xping.wait(10); xping = None
IDLE = float(os.environ.get("IDLE_S", "0"))
th0 = threads_cpu(app.pid); c0 = cpu_s(app.pid); t0 = time.monotonic(); series = []; rss_series = []
last = c0; k = 0
while time.monotonic() - t0 < IDLE:
    time.sleep(1.0); k += 1
    c = cpu_s(app.pid); series.append(round(c - last, 3)); last = c
    if k in (1, 5, 10, 20, 30, 60): rss_series.append((k, round(rss_mb(app.pid))))
th1 = threads_cpu(app.pid)
res["idle"] = {"secs": round(time.monotonic() - t0, 2), "cpu_s": round(cpu_s(app.pid) - c0, 3), "per_s": series, "rss": rss_series,
               "threads": sorted([(th1[t][0], round(th1[t][1] - th0.get(t, (None, 0))[1], 2)) for t in th1 if th1[t][1] - th0.get(t, (None, 0))[1] > 0.01], key=lambda x: -x[1])}
print(label, "idle", res["idle"], flush=True)
res["hwm_end_mb"] = status_mb(app.pid, "VmHWM"); res["cpu_end_s"] = cpu_s(app.pid)
res["rss_end_mb"] = rss_mb(app.pid)
res["load_end"] = open("/proc/loadavg").read().split()[:3]
if perf is not None:
    perf.send_signal(2); perf.wait(120)
if xping is not None: xping.terminate()
app.terminate()
try: app.wait(10)
except Exception: app.kill()
json.dump(res, open(os.path.join(outdir, label + ".json"), "w"), indent=1)
shutil.rmtree(home, ignore_errors=True)
print(label, "done", flush=True)
