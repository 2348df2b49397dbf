#!/usr/bin/env python3
"""Whole-process figures of the game, each printed as min / median / max over several runs.

    bench/game_figures.py [--bin PATH] [--runs N] [FIGURE ...]

FIGURE is one of idle-cpu, animating, first-seconds, first-frame, memory, run-time (all of them when none is named). The window figures run
the game under its own Xvfb server, where it picks its software renderer (SPARKFIELD_RENDERER=gpu in the environment
measures OpenGL on Mesa's software rasteriser instead); the game's progress, preferences and sound cache go to scratch
folders, so the player's own are never touched. Run it on a release build:

    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSF_BUILD_TESTS=OFF && cmake --build build/bench
    bench/game_figures.py --bin build/bench/sparkfield

The machine may be busy with other work: quote the medians, and run again when min and max lie far apart.
"""
import argparse
import os
import signal
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def clock_ticks():
    return os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User plus system time of a running process, from /proc."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / clock_ticks()


class Xvfb:
    """A private X server for the window figures, on a display number it picks itself."""

    def __enter__(self):
        if not shutil.which("Xvfb"):
            sys.exit("game_figures: Xvfb is needed for the window figures (apt-get install xvfb)")
        read, write = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten",
                                      "tcp"], pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                sys.exit("game_figures: Xvfb did not start")
            number += chunk
        os.close(read)
        self.display = ":" + number.decode().strip()
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


class Scratch:
    """Scratch data, config and cache folders for one run of the game (the cache can be kept between runs)."""

    def __init__(self, cache=None):
        self.dir = tempfile.mkdtemp(prefix="sf-figures-")
        self.data = os.path.join(self.dir, "data")
        os.makedirs(self.data)
        self.cache = cache or os.path.join(self.dir, "cache")

    def env(self, display=None, audio=None):
        env = dict(os.environ)
        env["XDG_CONFIG_HOME"] = os.path.join(self.dir, "config")
        env["XDG_CACHE_HOME"] = self.cache
        env.pop("SDL_VIDEODRIVER", None)
        if display:
            env["DISPLAY"] = display
            env.pop("WAYLAND_DISPLAY", None)
        if audio:
            env["SDL_AUDIODRIVER"] = audio
        else:
            env.pop("SDL_AUDIODRIVER", None)
        return env

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def stop(proc):
    """Ends the game the way a window manager's close does (SDL turns SIGTERM into a quit) and reaps it."""
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
    try:
        _, status, usage = os.wait4(proc.pid, 0)
    except ChildProcessError:
        return None
    proc.returncode = status
    return usage


def row(name, values, unit, fmt="{:.1f}"):
    values = sorted(values)
    print(f"{name:<46} min {fmt.format(values[0])} / median {fmt.format(statistics.median(values))} "
          f"/ max {fmt.format(values[-1])} {unit}  ({len(values)} runs)", flush=True)


def window_cpu(args, x, extra, settle, seconds):
    """Percent of one core a window spends from `settle` s after start for `seconds` s, one value per run."""
    values = []
    for _ in range(args.runs):
        s = Scratch()
        proc = subprocess.Popen([args.bin, *extra, "--data-dir", s.data, "--windowed"], env=s.env(x.display),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(settle)
        c0, t0 = cpu_seconds(proc.pid), time.monotonic()
        time.sleep(seconds)
        c1, t1 = cpu_seconds(proc.pid), time.monotonic()
        stop(proc)
        s.remove()
        values.append(100 * (c1 - c0) / (t1 - t0))
    return values


def idle_cpu(args, x):
    """CPU time of level 0 left alone in a window, from 6 s after start (the title splash gone) for 10 s."""
    row("idle level 0 in a window, % of one core", window_cpu(args, x, [], 6, 10), "%")


def animating(args, x):
    """CPU time while the board keeps moving: the gallery's board of every piece, its effects (power flowing, towers
    landing, enemies stepping) replaying one after another, measured from 3 s after start for 8 s."""
    values = window_cpu(args, x, ["--dev", "--scene", "GalleryBoard"], 3, 8)
    row("animating board in a window, % of one core", values, "%")


def first_seconds(args, x):
    """CPU time of the first 3 s after exec, as a player's start spends them (the title, then level 0 opening), with
    the game's sound cache kept from a run before, as it is on every start but the first."""
    kept = Scratch()
    values = []
    for run in range(args.runs + 1):
        s = Scratch(cache=kept.cache)
        proc = subprocess.Popen([args.bin, "--data-dir", s.data, "--windowed"], env=s.env(x.display),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(3)
        spent = cpu_seconds(proc.pid)
        stop(proc)
        s.remove()
        if run > 0:  # the first run fills the cache
            values.append(spent)
    kept.remove()
    row("first 3 s in a window, CPU seconds", values, "s", "{:.2f}")


def first_frame_once(args, x, scratch, direct=False):
    """Milliseconds from exec to the log lines that say the first frame of any scene, and of level 0, was drawn;
    `direct` opens level 0 at once (--level 0), without the title that a player's start shows first."""
    start = time.monotonic()
    extra = ["--level", "0"] if direct else []
    proc = subprocess.Popen([args.bin, "--dev", "--data-dir", scratch.data, "--windowed"] + extra,
                            env=scratch.env(x.display), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    first = level = None
    for line in proc.stderr:
        if b"First frame of " in line:
            now = (time.monotonic() - start) * 1000
            first = first if first is not None else now
            if b"First frame of LVL0" in line:
                level = now
                break
    # Everything the game does after its first frames (a cache written) finishes before the next run starts.
    time.sleep(0.5)
    proc.stderr.close()
    stop(proc)
    if level is None:
        sys.exit("game_figures: the game never logged its first frame of LVL0")
    return first, level


def first_frame(args, x):
    """Cold: the game's own cache folder is empty (the system's font and shader caches are warm either way, as they
    are on any machine that has run a program before); warm: the game's cache is kept from the run before."""
    kept = Scratch()
    first_frame_once(args, x, kept)  # warms the system's caches and fills the game's
    own = os.path.join(kept.cache, "sparkfield")
    runs = {"cold": [], "warm": [], "cold, --level 0": [], "warm, --level 0": []}
    for _ in range(args.runs):
        for direct in (False, True):
            shutil.rmtree(own, ignore_errors=True)
            for kind in ("cold", "warm"):
                s = Scratch(cache=kept.cache)
                runs[kind + (", --level 0" if direct else "")].append(first_frame_once(args, x, s, direct))
                s.remove()
    kept.remove()
    for kind in ("cold", "warm"):
        row(f"first frame (any scene) from exec, {kind} cache", [r[0] for r in runs[kind]], "ms", "{:.0f}")
        row(f"first frame of level 0 from exec, {kind} cache", [r[1] for r in runs[kind]], "ms", "{:.0f}")
    for kind in ("cold, --level 0", "warm, --level 0"):
        row(f"first frame of level 0 from exec, {kind}", [r[1] for r in runs[kind]], "ms", "{:.0f}")


def peak_memory_window(args, x, audio):
    values = []
    for _ in range(args.runs):
        s = Scratch()
        proc = subprocess.Popen([args.bin, "--data-dir", s.data, "--windowed"], env=s.env(x.display, audio),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(5)
        usage = stop(proc)
        s.remove()
        values.append(usage.ru_maxrss / 1024)
    return values


def memory(args, x):
    row("peak memory, window for 5 s, no sound device", peak_memory_window(args, x, None), "MiB")
    row("peak memory, window for 5 s, sound device", peak_memory_window(args, x, "dummy"), "MiB")
    values = []
    for _ in range(args.runs):
        s = Scratch()
        proc = subprocess.Popen([args.bin, "--headless", "--data-dir", s.data, "--frames", "300"], env=s.env(),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        usage = stop_when_done(proc)
        s.remove()
        values.append(usage.ru_maxrss / 1024)
    row("peak memory, headless, 300 frames", values, "MiB")


def stop_when_done(proc):
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = status
    return usage


def run_time(args, _x):
    values = []
    for _ in range(max(args.runs, 11)):
        s = Scratch()
        proc = subprocess.Popen([args.bin, "run", "LVL0", "--moves", "2,1"], env=s.env(), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        usage = stop_when_done(proc)
        s.remove()
        values.append((usage.ru_utime + usage.ru_stime) * 1000)
    row("sparkfield run LVL0 --moves 2,1, process time", values, "ms", "{:.0f}")


FIGURES = {"idle-cpu": idle_cpu, "animating": animating, "first-seconds": first_seconds, "first-frame": first_frame, "memory": memory, "run-time": run_time}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "bench", "sparkfield"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("figures", nargs="*", metavar="FIGURE")
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)
    if not os.access(args.bin, os.X_OK):
        sys.exit(f"game_figures: no game at {args.bin} (build it first, see --help)")
    os.chdir(ROOT)
    wanted = args.figures or list(FIGURES)
    for name in wanted:
        if name not in FIGURES:
            sys.exit(f"game_figures: no figure named {name} (one of {', '.join(FIGURES)})")
    with Xvfb() as x:
        for name in wanted:
            FIGURES[name](args, x)


if __name__ == "__main__":
    main()
