#!/usr/bin/env python3
"""Runs every benchmark and prints a table.

    python3 bench/run.py [BUILD_DIR]      (default: build)

Needs a build of the game (BUILD_DIR/kvizotek, kvizotek-headless, data/ and
bench/kvz_game_script) and Xvfb and xdotool for the real-window figures.
"""
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xdisplay import Display  # noqa: E402

WIDTH, HEIGHT = 640, 480


def cpu_seconds(pid):
    # schedstat's first field is the time the task has run, in nanoseconds;
    # it counts every thread of the process through the main one's group.
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0])
    return total / 1e9


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def machine():
    model = "unknown processor"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return f"{model}, {os.cpu_count()} cores, {platform.system()} {platform.release()}"


def data_copy(build, work, name):
    path = os.path.join(work, name)
    shutil.copytree(os.path.join(build, "data"), path)
    return path


def first_frame_ms(build, work, xvfb, windowed):
    """Process start to the first presented frame, the title screen."""
    times = []
    for run in range(7):
        data = data_copy(build, work, f"first-frame-{windowed}-{run}")
        log = os.path.join(data, "presents.log")
        env = dict(xvfb.env, KVIZOTEK_PRESENT_LOG=log)
        if windowed:
            env["KVIZOTEK_WINDOWED"] = "1"
        start = time.monotonic()
        game = subprocess.Popen([os.path.join(build, "kvizotek")], cwd=data, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        first = None
        deadline = start + 20
        while first is None and time.monotonic() < deadline:
            if os.path.exists(log):
                with open(log) as f:
                    line = f.readline()
                if line.endswith("\n"):
                    first = float(line)
            time.sleep(0.002)
        game.terminate()
        game.wait(10)
        if first is None:
            raise RuntimeError("the game presented no frame")
        times.append((first - start) * 1000)
    return statistics.median(times)


def idle_figures(build, work, xvfb, seconds=10):
    """Idle CPU in the menu and in a question's answer wait; peak memory."""
    data = data_copy(build, work, "idle")
    game = subprocess.Popen([os.path.join(build, "kvizotek")], cwd=data, env=xvfb.env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(2)

    def idle_share():
        before, t0 = cpu_seconds(game.pid), time.monotonic()
        time.sleep(seconds)
        return (cpu_seconds(game.pid) - before) / (time.monotonic() - t0) * 100

    menu = idle_share()
    # Into the corner, then onto the new-game button.
    for x, y in ((0, 0), (300, 200), (0, 0)):
        xdotool_move(xvfb, x, y)
    xvfb.xdotool("mousemove", 68, 25, "click", 1)
    time.sleep(1)
    question = idle_share()
    memory = peak_memory_kib(game.pid)
    game.terminate()
    game.wait(10)
    return menu, question, memory


def xdotool_move(xvfb, x, y):
    xvfb.xdotool("mousemove", x, y)
    time.sleep(0.2)


def runner_game(build, work, runs=20):
    """CPU and peak memory of the runner playing one whole scripted game."""
    data = data_copy(build, work, "runner")
    script = os.path.join(data, "game.script")
    subprocess.run([os.path.join(build, "bench", "kvz_game_script"), script], cwd=data, check=True,
                   stdout=subprocess.DEVNULL)
    cpu = []
    peak = 0
    for _ in range(runs):
        if os.path.exists(os.path.join(data, "lista.dat")):
            os.remove(os.path.join(data, "lista.dat"))
        runner = subprocess.Popen([os.path.join(build, "kvizotek-headless"), "game.script"], cwd=data)
        _, status, usage = os.wait4(runner.pid, 0)
        runner.returncode = os.waitstatus_to_exitcode(status)
        if runner.returncode != 0:
            raise RuntimeError(f"the scripted game ended with status {runner.returncode}")
        cpu.append((usage.ru_utime + usage.ru_stime) * 1000)
        peak = max(peak, usage.ru_maxrss)
    return statistics.median(cpu), peak


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    work = tempfile.mkdtemp(prefix="kvizotek-bench-")
    rows = []
    try:
        xvfb = Display(WIDTH, HEIGHT)
        try:
            frame = first_frame_ms(build, work, xvfb, False)
            rows.append(("first frame (start to title screen), full screen", f"{frame:.0f} ms", "≤ 100 ms"))
            frame = first_frame_ms(build, work, xvfb, True)
            rows.append(("first frame (start to title screen), in a window", f"{frame:.0f} ms", "≤ 100 ms"))
            menu, question, memory = idle_figures(build, work, xvfb)
            rows.append(("idle CPU in the menu, 10 s", f"{menu:.2f} % of a core", "≤ 1 %"))
            rows.append(("idle CPU in an answer wait, 10 s", f"{question:.2f} % of a core", "≤ 1 %"))
            rows.append(("peak memory, SDL game", f"{memory / 1024:.1f} MiB", ""))
        finally:
            xvfb.close()
        cpu, peak = runner_game(build, work)
        rows.append(("CPU for a whole scripted game, runner", f"{cpu:.1f} ms", "≤ 100 ms"))
        rows.append(("peak memory, runner", f"{peak / 1024:.1f} MiB", ""))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"Machine: {machine()}")
    print()
    print("| figure | measured | target |")
    print("|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
