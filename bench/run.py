#!/usr/bin/env python3
"""Runs every benchmark and prints a table.

    python3 bench/run.py [BUILD_DIR]           (default: build)
    python3 bench/run.py --runner [BUILD_DIR]  the scripted runner's rows only
    python3 bench/run.py --pointer [BUILD_DIR] the pointer frame's rows at 640x480 only

Needs a build of the game (BUILD_DIR/kvizotek, kvizotek-headless, data/ and
bench/: kvz_game_script and the minimal programs kvz_floor_window and
kvz_floor_plain) and Xvfb and xdotool for the real-window figures.

Every figure of the game is measured beside a minimal program that does the
same job and nothing else, in the same run on the same display, and the
table gives both and their ratio: the machine's speed cancels out of the
ratio. Peak memory is each process's own VmHWM. Every figure is taken
several times (fresh processes, or slices of one wait); the table gives the
median and, in brackets, the lowest and highest, and the ratio is the
median of the ratios of runs taken side by side. A figure whose runs reach
past its target is named under the table, with whether its median meets it.
"""
import argparse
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
IDLE_SECONDS = 10
RUNS = 7
FIRST_FRAME_RUNS = 15  # start-up is short and the machine's load varies
IDLE_SLICES = 5        # an idle wait is measured in this many slices
QUIET_POLL = 0.02      # seconds between looks at the X server's processor time
# A pointer frame costs a couple of hundred microseconds, mostly in the
# kernel, taken in this many side-by-side rounds of fresh processes (the
# minimal program against itself shows how far their median strays).
POINTER_ROUNDS = 20
# Where the scheduler puts the program and the X server decides most of a
# pointer frame's cost: on one core a frame is two switches between them, on
# two cores each also wakes a sleeping core, and single rounds ran from 90
# to 280 µs as the placement fell. So the rows held against their target run
# both on one core; the program's own work is then what differs, and rounds
# agree to a few hundredths. The same frame on any cores is shown beside it.
ANY_CORE_ROUNDS = 12
WHOLE_FRAME_ROUNDS = 3
# The large desktop: the game full screen on it, its picture scaled by 2.25
# and centred.
LARGE_WIDTH, LARGE_HEIGHT = 1920, 1080
LARGE_SCALE = 2.25

# Places on the game's screen (and what lies there).
MENU_GAME = (68, 25)        # the new-game button
MENU_LIST = (145, 25)       # the list button
LIST_EXIT = (439, 431)      # the list screen's exit button
ANSWER_A = (36, 197)        # the first answer
NEXT_QUESTION = (553, 411)  # the next-question button


def task_sum(pid, read):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            total += read(f"/proc/{pid}/task/{task}")
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def cpu_seconds(pid):
    # schedstat's first field is the time the task has run, in nanoseconds.
    def read(task):
        with open(f"{task}/schedstat") as f:
            return int(f.read().split()[0])
    return task_sum(pid, read) / 1e9


def wakeups(pid):
    # Every time a thread goes to sleep and is woken again counts one
    # voluntary context switch.
    def read(task):
        with open(f"{task}/status") as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    return int(line.split()[1])
        return 0
    return task_sum(pid, read)


def threads_named(pid, prefix):
    def read(task):
        with open(f"{task}/comm") as f:
            return 1 if f.read().startswith(prefix) else 0
    return task_sum(pid, read)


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


class Programs:
    def __init__(self, build, work):
        self.build = build
        self.work = work
        self.count = 0

    def data_copy(self):
        self.count += 1
        path = os.path.join(self.work, f"run-{self.count}")
        shutil.copytree(os.path.join(self.build, "data"), path)
        return path

    def game(self):
        return [os.path.join(self.build, "kvizotek")]

    def floor(self, *flags):
        return [os.path.join(self.build, "bench", "kvz_floor_window"), *flags]


class Running:
    """A program on the display, with its present log."""

    def __init__(self, programs, xvfb, command, windowed=False):
        self.cwd = programs.data_copy()
        self.log = os.path.join(self.cwd, "presents.log")
        env = dict(xvfb.env, KVIZOTEK_PRESENT_LOG=self.log)
        if windowed:
            env["KVIZOTEK_WINDOWED"] = "1"
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, cwd=self.cwd, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pid = self.process.pid

    def frames(self):
        """(monotonic seconds, pixels sent, microseconds a press waited or -1) of each frame so far."""
        if not os.path.exists(self.log):
            return []
        rows = []
        with open(self.log) as f:
            for line in f:
                if line.endswith("\n"):
                    t, pixels, waited = line.split()
                    rows.append((float(t), int(pixels), int(waited)))
        return rows

    def first_frame(self, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            rows = self.frames()
            if rows:
                return rows[0][0]
            time.sleep(0.002)
        raise RuntimeError("no frame was presented")

    def idle(self, seconds):
        """Share of a core and wake-ups a second while left alone, for each
        of IDLE_SLICES slices of the wait."""
        shares, rates = [], []
        for _ in range(IDLE_SLICES):
            cpu, woken, t0 = cpu_seconds(self.pid), wakeups(self.pid), time.monotonic()
            time.sleep(seconds / IDLE_SLICES)
            elapsed = time.monotonic() - t0
            shares.append((cpu_seconds(self.pid) - cpu) / elapsed * 100)
            rates.append((wakeups(self.pid) - woken) / elapsed)
        return shares, rates

    def end(self):
        # SDL turns the signal into a quit event at its next look at the
        # queue; one that lands just before it goes to sleep is seen only
        # when something wakes it, so the signal is sent again until it ends.
        for _ in range(20):
            self.process.terminate()
            try:
                self.process.wait(0.5)
                return
            except subprocess.TimeoutExpired:
                pass
        raise RuntimeError(f"{self.process.args[0]} did not end")


def display_quiet(xvfb, timeout=2):
    """Waits until the X server has done with the last program: after a
    program ends the server still tears down its window and repaints the
    desktop under it (about 30 ms for a full screen on 1920x1080), and a
    program started meanwhile waits for that in its first requests."""
    deadline = time.monotonic() + timeout
    last = cpu_seconds(xvfb.server.pid)
    while time.monotonic() < deadline:
        time.sleep(QUIET_POLL)
        now = cpu_seconds(xvfb.server.pid)
        if now == last:
            return
        last = now


def first_frame_ms(programs, xvfb, commands, windowed):
    """Process start to the first presented frame, the median of each
    command's runs, taken in turns so that a slower spell of the machine
    falls on all of them; each starts on a quiet display."""
    times = [[] for _ in commands]
    for _ in range(FIRST_FRAME_RUNS):
        for command, spent in zip(commands, times):
            display_quiet(xvfb)
            run = Running(programs, xvfb, command, windowed)
            first = run.first_frame()
            run.end()
            spent.append((first - run.started) * 1000)
    return times


def settle(xvfb):
    """Pushes the pointer into the corner from a known place, so that X
    positions and the game's pointer agree."""
    for x, y in ((0, 0), (300, 200), (0, 0)):
        xvfb.xdotool("mousemove", x, y)
        time.sleep(0.2)


def on_display(point, scale=1, width=WIDTH):
    """Where a place of the game's picture lies on a display of the given
    width, the picture scaled and centred."""
    return int((width - WIDTH * scale) / 2 + point[0] * scale), int(point[1] * scale)


def press_latency_ms(run, xvfb, in_game, scale=1, width=WIDTH):
    """A press a few milliseconds after a pointer frame: how long it waits
    in the program before its frame is presented, for each press."""
    menu_list, list_exit = on_display(MENU_LIST, scale, width), on_display(LIST_EXIT, scale, width)
    waits = []
    for _ in range(RUNS):
        time.sleep(0.3)
        mark = time.monotonic()
        # The move presents a pointer frame; the press follows within the frame interval.
        xvfb.xdotool("mousemove", *menu_list, "sleep", "0.004", "mousedown", 1)
        time.sleep(0.3)
        xvfb.xdotool("mouseup", 1)
        time.sleep(0.8)
        if in_game:  # the list screen opened: back to the menu
            xvfb.xdotool("mousemove", *list_exit, "click", 1)
            time.sleep(0.8)
        pressed = [w for t, _, w in run.frames() if t > mark and w >= 0]
        if pressed:
            waits.append(pressed[0] / 1000)
    if not waits:
        raise RuntimeError("no press was presented")
    return waits


def pointer_frames(run, xvfb, moves=150, scale=1, width=WIDTH):
    """Processor time of the program and of the X server per pointer frame,
    and the median pixels a frame sent; the moves come further apart than a
    frame interval and all lie over the picture, so each makes one frame."""
    args = []
    for i in range(moves):
        args += ["mousemove", *on_display((100 + (i % 50) * 6, 120 + (i // 50) * 40), scale, width), "sleep", "0.02"]
    xvfb.xdotool("mousemove", *on_display((100, 120), scale, width))
    time.sleep(0.3)
    before = len(run.frames())
    cpu, server = cpu_seconds(run.pid), cpu_seconds(xvfb.server.pid)
    xvfb.xdotool(*args)
    time.sleep(0.3)
    cpu, server = cpu_seconds(run.pid) - cpu, cpu_seconds(xvfb.server.pid) - server
    sent = run.frames()[before:]
    if not sent:
        raise RuntimeError("the pointer moves presented no frame")
    return cpu / len(sent) * 1e6, server / len(sent) * 1e6, statistics.median(p for _, p, _ in sent)


def pin(pid, cores):
    """Every thread of the process onto these cores (threads started later
    inherit it)."""
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            os.sched_setaffinity(int(task), cores)
        except OSError:
            pass  # a thread that ended meanwhile


def pointer_frame_rounds(programs, xvfb, commands, rounds=POINTER_ROUNDS, scale=1, width=WIDTH, one_core=False):
    """pointer_frames for each command, a fresh process each round and the
    commands taken in turns, every other round in the opposite order (the
    one that comes first does not always meet the same display): for each
    command, each figure's list over the rounds, and the processes' peak
    memory. With one_core, the X server and each program run on the last
    core this process may use."""
    results = [[] for _ in commands]
    allowed = os.sched_getaffinity(0)
    core = {max(allowed)}
    if one_core:
        pin(xvfb.server.pid, core)
    try:
        for turn in range(rounds):
            order = list(zip(commands, results))
            for command, figures in order if turn % 2 == 0 else reversed(order):
                run = Running(programs, xvfb, command)
                if one_core:
                    pin(run.pid, core)
                run.first_frame()
                time.sleep(1)
                settle(xvfb)
                figures.append(pointer_frames(run, xvfb, scale=scale, width=width) +
                               (peak_memory_kib(run.pid) / 1024,))
                run.end()
    finally:
        if one_core:
            pin(xvfb.server.pid, allowed)
    return [tuple([f[i] for f in figures] for i in range(4)) for figures in results]


def sound_then_idle(run, xvfb, seconds):
    """Answers the first answer until a sound plays (the loss of an opanak
    at the third miss), waits for it to end, then counts the wake-ups in the
    wait that follows; also whether the sound thread is still there."""
    settle(xvfb)
    xvfb.xdotool("mousemove", *MENU_GAME, "click", 1)
    time.sleep(1)
    def sounded(seconds):
        # The sound thread lives only while a sound plays.
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if threads_named(run.pid, "SDLAudio"):
                return True
            time.sleep(0.005)
        return False

    for _ in range(20):
        xvfb.xdotool("mousemove", *ANSWER_A, "click", 1)
        if sounded(0.5):
            break
        xvfb.xdotool("mousemove", *NEXT_QUESTION, "click", 1)
        time.sleep(0.6)
    else:
        raise RuntimeError("no sound was played")
    time.sleep(1)
    _, woken = run.idle(seconds)
    return woken, threads_named(run.pid, "SDLAudio") > 0


def runner_game(build, programs, runs=20):
    """CPU of the runner playing one whole scripted game, and of a process
    that only starts and ends."""
    data = programs.data_copy()
    subprocess.run([os.path.join(build, "bench", "kvz_game_script"), os.path.join(data, "game.script")], cwd=data, check=True,
                   stdout=subprocess.DEVNULL)

    def cpu_ms(command):
        if os.path.exists(os.path.join(data, "lista.dat")):
            os.remove(os.path.join(data, "lista.dat"))
        child = subprocess.Popen(command, cwd=data)
        _, status, usage = os.wait4(child.pid, 0)
        if os.waitstatus_to_exitcode(status) != 0:
            raise RuntimeError(f"{command[0]} ended with status {os.waitstatus_to_exitcode(status)}")
        return (usage.ru_utime + usage.ru_stime) * 1000

    # Taken in turns, so that a slower spell of the machine falls on both.
    game, floor = [], []
    for _ in range(runs):
        game.append(cpu_ms([os.path.join(build, "kvizotek-headless"), "game.script"]))
        floor.append(cpu_ms([os.path.join(build, "bench", "kvz_floor_plain"), "--exit"]))
    return game, floor, data


def runner_memory(build, data, runs=3):
    """VmHWM of the runner once the whole game is played (held in the
    closing screen by a long wait), and of a process that only waits; a
    list of each."""
    games, floors = [], []
    for _ in range(runs):
        game, floor = runner_memory_once(build, data)
        games.append(game / 1024)
        floors.append(floor / 1024)
    return games, floors


def runner_memory_once(build, data):
    with open(os.path.join(data, "game.script")) as f:
        script = f.read()
    # The last key ends the closing screen; instead, stay there.
    # (many days of virtual time: a wait point costs the runner little).
    script = script[:script.rstrip("\n").rfind("\n") + 1] + "shot reached.png\n" + "wait 86400000\n" * 1000
    with open(os.path.join(data, "held.script"), "w") as f:
        f.write(script)
    if os.path.exists(os.path.join(data, "lista.dat")):
        os.remove(os.path.join(data, "lista.dat"))
    if os.path.exists(os.path.join(data, "reached.png")):
        os.remove(os.path.join(data, "reached.png"))
    runner = subprocess.Popen([os.path.join(build, "kvizotek-headless"), "held.script"], cwd=data,
                              stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 30
    while not os.path.exists(os.path.join(data, "reached.png")) and time.monotonic() < deadline:
        time.sleep(0.01)
    time.sleep(0.1)
    game = peak_memory_kib(runner.pid)
    runner.kill()
    runner.wait()
    floor_process = subprocess.Popen([os.path.join(build, "bench", "kvz_floor_plain"), "--wait"])
    time.sleep(0.2)
    floor = peak_memory_kib(floor_process.pid)
    floor_process.kill()
    floor_process.wait()
    return game, floor


def spread(values, digits, unit):
    """The median and, when the runs differ, the lowest and highest."""
    low, mid, high = min(values), statistics.median(values), max(values)
    text = f"{mid:.{digits}f} {unit}".rstrip()
    if f"{low:.{digits}f}" != f"{high:.{digits}f}":
        text += f" ({low:.{digits}f}–{high:.{digits}f})"
    return text


def ratios(game, floor):
    """The ratios of runs taken side by side, or of every run to the floor's
    median when the two were not paired."""
    if len(game) == len(floor):
        return [g / f for g, f in zip(game, floor) if f > 0]
    middle = statistics.median(floor)
    return [g / middle for g in game] if middle > 0 else []


class Table:
    def __init__(self):
        self.rows = []
        self.unsteady = []

    def row(self, figure, game, floor, unit, target="", digits=1, limit=None, ratio_limit=None):
        """game and floor are lists of runs; limit is the target for the
        game's figure itself, ratio_limit for its ratio to the floor's."""
        r = ratios(game, floor) if floor else []
        ratio = ""
        if r:
            ratio = f"{statistics.median(r):.2f}×"
            if f"{min(r):.2f}" != f"{max(r):.2f}":
                ratio += f" ({min(r):.2f}–{max(r):.2f})"
        self.rows.append((figure, spread(game, digits, unit), spread(floor, digits, unit) if floor else "", ratio,
                          target))
        if limit is not None and max(game) > limit:
            meets = "meets" if statistics.median(game) <= limit else "misses"
            self.unsteady.append(f"{figure}: the median {meets} {target}; runs reach {max(game):.{digits}f} {unit}")
        if ratio_limit is not None and r and max(r) > ratio_limit:
            meets = "meets" if statistics.median(r) <= ratio_limit else "misses"
            self.unsteady.append(f"{figure}: the median ratio {meets} {target}; runs reach {max(r):.2f}×")

    def text_row(self, figure, game, floor, ratio="", target=""):
        self.rows.append((figure, game, floor, ratio, target))

    def print(self):
        print("| figure | KVIZOTEK | minimal program | ratio | target |")
        print("|---|---|---|---|---|")
        for r in self.rows:
            print("| " + " | ".join(r) + " |")
        if self.unsteady:
            print()
            print("Figures whose runs reach past their target:")
            for line in self.unsteady:
                print(f"- {line}")


def large_desktop(programs, table):
    """The game full screen on a 1920x1080 desktop, beside the minimal
    program full screen on the same desktop."""
    xvfb = Display(LARGE_WIDTH, LARGE_HEIGHT)
    where = f"full screen on {LARGE_WIDTH}×{LARGE_HEIGHT}"
    try:
        game_ms, floor_ms = first_frame_ms(programs, xvfb, (programs.game(), programs.floor()), False)
        table.row(f"first frame (start to title screen), {where}", game_ms, floor_ms, "ms", "≤ 1.2×", 0,
                  ratio_limit=1.2)
        presses = []
        for command, in_game in ((programs.game(), True), (programs.floor(), False)):
            run = Running(programs, xvfb, command)
            run.first_frame()
            time.sleep(1)
            settle(xvfb)
            presses.append(press_latency_ms(run, xvfb, in_game, LARGE_SCALE, LARGE_WIDTH))
            run.end()
        table.row(f"a press just after a pointer frame, to its frame, {where}", presses[0], presses[1], "ms", "", 2)
        game_frame, floor_frame = pointer_frame_rounds(programs, xvfb, (programs.game(), programs.floor()),
                                                       scale=LARGE_SCALE, width=LARGE_WIDTH)
        table.row(f"processor per pointer frame, program, {where}", game_frame[0], floor_frame[0], "µs", "", 0)
        table.row(f"processor per pointer frame, X server, {where}", game_frame[1], floor_frame[1], "µs", "", 0)
    finally:
        xvfb.close()


def main():
    parser = argparse.ArgumentParser(description="Runs the benchmarks and prints a table.")
    parser.add_argument("build", nargs="?", default="build", help="the build directory (default: build)")
    parser.add_argument("--runner", action="store_true",
                        help="only the scripted runner's rows (no display needed)")
    parser.add_argument("--pointer", action="store_true", help="only the pointer frame's rows at 640x480")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    work = tempfile.mkdtemp(prefix="kvizotek-bench-")
    programs = Programs(build, work)
    table = Table()
    row = table.row

    try:
        if args.pointer:
            xvfb = Display(WIDTH, HEIGHT)
            try:
                pointer_rows(programs, xvfb, table)
            finally:
                xvfb.close()
            return finish(table)
        if not args.runner:
            display_rows(programs, table)
        game_cpu, floor_cpu, data = runner_game(build, programs)
        row("CPU for a whole scripted game (20 questions answered, the summary, a name in the list), runner",
            game_cpu, floor_cpu, "ms", "≤ 2.5×", ratio_limit=2.5)
        game_memory, floor_memory = runner_memory(build, data)
        row("peak memory (VmHWM), runner", game_memory, floor_memory, "MiB", "")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return finish(table)


def finish(table):
    print(f"Machine: {machine()}")
    print()
    table.print()
    return 0


def pointer_rows(programs, xvfb, table):
    """The pointer frame at 640x480, beside the minimal program and beside
    the minimal program once more (how far the bench itself strays); the
    game's and the floor's figures, for the memory row."""
    row = table.row
    game_frame, floor_frame, again_frame = pointer_frame_rounds(
        programs, xvfb, (programs.game(), programs.floor(), programs.floor()), one_core=True)
    whole_frame, = pointer_frame_rounds(programs, xvfb, (programs.floor("--whole"),), WHOLE_FRAME_ROUNDS,
                                        one_core=True)
    game_any, floor_any = pointer_frame_rounds(programs, xvfb, (programs.game(), programs.floor()),
                                               ANY_CORE_ROUNDS)
    row("pixels converted and sent per pointer frame", game_frame[2], floor_frame[2], "", "", 0)
    row("processor per pointer frame, program (it and the X server on one core)", game_frame[0], floor_frame[0],
        "µs", "≤ 1.1×", 0, ratio_limit=1.1)
    row("processor per pointer frame, program: the minimal program against itself", again_frame[0],
        floor_frame[0], "µs", "1.00×", 0)
    row("processor per pointer frame, X server", game_frame[1], floor_frame[1], "µs", "", 0)
    table.text_row("processor per pointer frame, program, when every frame sends the whole picture",
                   "", spread(whole_frame[0], 0, "µs"))
    row("processor per pointer frame, program, on any cores", game_any[0], floor_any[0], "µs", "", 0)
    return game_frame, floor_frame


def display_rows(programs, table):
    """Every figure of the game in a window, and on a large desktop."""
    row = table.row
    xvfb = Display(WIDTH, HEIGHT)
    try:
        for windowed, how in ((False, "full screen"), (True, "in a window")):
            game_ms, floor_ms = first_frame_ms(programs, xvfb, (programs.game(), programs.floor()), windowed)
            row(f"first frame (start to title screen), {how}", game_ms, floor_ms, "ms", "≤ 100 ms", 0, limit=100)

        game = Running(programs, xvfb, programs.game())
        floor = Running(programs, xvfb, programs.floor())
        game.first_frame()
        floor.first_frame()
        time.sleep(2)
        # Both on the display at once, their windows one over the other:
        # left alone, neither draws, so they do not disturb each other.
        game_cpu, game_woken = game.idle(IDLE_SECONDS)
        floor_cpu, floor_woken = floor.idle(IDLE_SECONDS)
        row(f"idle in the menu, {IDLE_SECONDS} s: processor", game_cpu, floor_cpu, "% of a core", "≤ 1 %", 2,
            limit=1)
        row(f"idle in the menu, {IDLE_SECONDS} s: wake-ups", game_woken, floor_woken, "a second", "none", 1)
        floor.end()
        settle(xvfb)
        xvfb.xdotool("mousemove", *MENU_GAME, "click", 1)
        time.sleep(1)
        game_cpu, game_woken = game.idle(IDLE_SECONDS)
        game.end()
        ticking = Running(programs, xvfb, programs.floor("--tick"))
        ticking.first_frame()
        time.sleep(1)
        floor_cpu, floor_woken = ticking.idle(IDLE_SECONDS)
        ticking.end()
        row(f"idle in an answer wait (the meter's second), {IDLE_SECONDS} s: processor",
            game_cpu, floor_cpu, "% of a core", "≤ 1 %", 2, limit=1)
        row(f"idle in an answer wait, {IDLE_SECONDS} s: wake-ups", game_woken, floor_woken, "a second",
            "about 2", 1)

        game = Running(programs, xvfb, programs.game())
        game.first_frame()
        time.sleep(1)
        settle(xvfb)
        game_press = press_latency_ms(game, xvfb, True)
        game.end()
        floor = Running(programs, xvfb, programs.floor())
        floor.first_frame()
        time.sleep(1)
        floor_press = press_latency_ms(floor, xvfb, False)
        floor.end()
        row("a press just after a pointer frame, to its frame", game_press, floor_press, "ms", "≤ 2 ms", 2,
            limit=2)
        game_frame, floor_frame = pointer_rows(programs, xvfb, table)
        row("peak memory (VmHWM), SDL game", game_frame[3], floor_frame[3], "MiB", "")

        game = Running(programs, xvfb, programs.game())
        game.first_frame()
        time.sleep(1)
        game_woken, still_open = sound_then_idle(game, xvfb, 5)
        game.end()
        floor = Running(programs, xvfb, programs.floor("--sound"))
        floor.first_frame()
        time.sleep(2)
        _, paused_woken = floor.idle(5)
        floor.end()
        table.text_row("wake-ups a second in a wait after a sound has ended",
                       f"{spread(game_woken, 1, '')} (sound device {'open' if still_open else 'closed'})",
                       f"{spread(paused_woken, 1, '')} (sound device paused)", "", "none")
    finally:
        xvfb.close()
    large_desktop(programs, table)


if __name__ == "__main__":
    sys.exit(main())
