#!/usr/bin/env python3
"""The SDL game in a real X window (Xvfb), driven with real X input (xdotool).

Screens the real window shows are compared pixel for pixel with what the
scripted runner draws for the same steps, so the two backends are held to one
picture. Also checks that closing the window and SIGTERM, SIGHUP or SIGQUIT in the middle
of a game end the program with status 0 and the ranking list intact.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from xdisplay import Display

SHIFT_BASE = 11
WIDTH, HEIGHT = 640, 480


def encode_ranking_line(entry):
    return bytes((b + SHIFT_BASE + k) & 0xFF for k, b in enumerate(entry))


def ranking_file():
    # Two results; names are Latin codes of the program's Cyrillic letters.
    entries = [b"Marko Markovi}" + bytes([41]), b"Ana" + bytes([17])]
    return b"".join(encode_ranking_line(e) + b"\r\n" for e in entries)


class Failure(Exception):
    pass


def open_display():
    try:
        display = Display(WIDTH, HEIGHT)
    except RuntimeError as error:
        raise Failure(str(error))
    # Under the sanitizers: the X and driver libraries the real window
    # loads keep memory to the end, unloaded before a leak report could
    # name them; the program's own memory is leak-checked by the other
    # tests, which run the same code headless.
    if "ASAN_OPTIONS" in display.env:
        display.env["ASAN_OPTIONS"] += ":detect_leaks=0"
    return display


def pixels(png, box=None):
    """Raw RGB bytes of a PNG, or of the part of it in box (x, y, w, h)."""
    args = ["convert", png]
    if box:
        x, y, w, h = box
        args += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
    return subprocess.run(args + ["-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


class Game:
    def __init__(self, display, game, data_dir):
        self.display = display
        self.data_dir = data_dir
        self.out = open(os.path.join(data_dir, "game.out"), "wb")
        self.process = subprocess.Popen([game], cwd=data_dir, env=display.env, stdout=self.out,
                                        stderr=subprocess.STDOUT)
        deadline = time.time() + 20
        while self.window() is None:
            if time.time() > deadline or self.process.poll() is not None:
                self.process.kill()
                raise Failure("the game's window did not appear")
            time.sleep(0.1)

    def window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                               env=self.display.env, capture_output=True, text=True)
        windows = found.stdout.split()
        return windows[-1] if found.returncode == 0 and windows else None

    def wait_end(self, seconds=15):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure("the game did not end")

    def output(self):
        self.out.flush()
        with open(os.path.join(self.data_dir, "game.out"), "rb") as f:
            return f.read()


class Check:
    def __init__(self, work, reference):
        self.work = work
        self.reference = reference
        self.count = 0

    def shot(self, display):
        self.count += 1
        return display.screenshot(os.path.join(self.work, f"real-{self.count}.png"))

    def same(self, display, ref_name, what, box=None, timeout=10):
        """Waits until the real window shows what the runner drew."""
        want = pixels(os.path.join(self.reference, ref_name), box)
        deadline = time.time() + timeout
        while True:
            real = self.shot(display)
            if pixels(real, box) == want:
                print(f"ok: {what}")
                return real
            if time.time() > deadline:
                raise Failure(f"{what}: the real window ({real}) differs from the runner's {ref_name}")
            time.sleep(0.3)


def make_data_dir(parent, name, data):
    path = os.path.join(parent, name)
    os.makedirs(path)
    for f in ("C14.FNT", "PITANJA.DAT", "OPANAK.IMG", "MERAC.IMG"):
        shutil.copy(os.path.join(data, f), path)
    with open(os.path.join(path, "lista.dat"), "wb") as f:
        f.write(ranking_file())
    return path


# The walk, once as runner commands and once as real input; positions are
# absolute once the pointer has been pushed into the top-left corner.
REFERENCE_SCRIPT = """
shot title.png
move -60 -60
move 145 25
click
wait 800
shot list.png
move 294 406
click
wait 800
shot menu.png
move -371 -406
click
wait 1000
shot question.png
move -32 174
click
wait 1500
move 524 238
click
wait 1500
shot after-game.png
move -240 -412
click
wait 1000
shot closing.png
wait 2000
key enter
"""

MENU_BAR = (0, 0, WIDTH, 46)
OPANCI = (527, 5, 101, 110)
COUNTERS = (527, 125, 101, 200)


def walk(display, args, work):
    reference = make_data_dir(work, "reference", args.data)
    with open(os.path.join(reference, "walk.script"), "w") as f:
        f.write(REFERENCE_SCRIPT)
    ran = subprocess.run([args.runner, "walk.script"], cwd=reference, capture_output=True)
    if ran.returncode != 0:
        raise Failure(f"the runner failed: {ran.stderr.decode(errors='replace')}")

    real_dir = make_data_dir(work, "real", args.data)
    check = Check(work, reference)
    game = Game(display, args.game, real_dir)
    check.same(display, "title.png", "title screen")
    # Push the pointer into the corner, from a known place, so that X
    # positions and the game's pointer agree from here on.
    for x, y in ((0, 0), (300, 200), (0, 0)):
        display.xdotool("mousemove", x, y)
        time.sleep(0.2)
    display.xdotool("mousemove", 145, 25, "click", 1)
    check.same(display, "list.png", "ranking list")
    display.xdotool("mousemove", 439, 431, "click", 1)
    check.same(display, "menu.png", "menu after the list")
    display.xdotool("mousemove", 68, 25, "click", 1)
    check.same(display, "question.png", "game: menu bar", MENU_BAR)
    before = check.same(display, "question.png", "game: both opanci", OPANCI)
    display.xdotool("mousemove", 36, 199, "click", 1)
    deadline = time.time() + 10
    while pixels(check.shot(display), COUNTERS) == pixels(before, COUNTERS):
        if time.time() > deadline:
            raise Failure("clicking an answer changed no counter")
        time.sleep(0.3)
    print("ok: the answer was counted")
    display.xdotool("mousemove", 560, 437, "click", 1)
    check.same(display, "after-game.png", "menu after breaking the game off")
    display.xdotool("mousemove", 320, 25, "click", 1)
    check.same(display, "closing.png", "closing screen")
    # A click inside the pause is not read, and is not kept for later either.
    display.xdotool("click", 1)
    time.sleep(2.5)
    if game.process.poll() is not None:
        raise Failure("a click during the closing pause ended the program")
    check.same(display, "closing.png", "closing screen after a click in its pause")
    display.xdotool("key", "Return")
    status = game.wait_end()
    if status != 0:
        raise Failure(f"the end button's exit status is {status}")
    expect_ranking(real_dir, "after the end button")


def expect_ranking(data_dir, when):
    with open(os.path.join(data_dir, "lista.dat"), "rb") as f:
        if f.read() != ranking_file():
            raise Failure(f"{when}: lista.dat is not the list it started with")
    if any(name.startswith("lista.dat.") for name in os.listdir(data_dir)):
        raise Failure(f"{when}: a half-written list was left behind")
    print(f"ok: lista.dat intact {when}")


def interrupted(display, args, work, name, interrupt):
    data_dir = make_data_dir(work, name, args.data)
    game = Game(display, args.game, data_dir)
    time.sleep(1)
    for x, y in ((0, 0), (300, 200), (0, 0)):
        display.xdotool("mousemove", x, y)
        time.sleep(0.2)
    display.xdotool("mousemove", 68, 25, "click", 1)
    time.sleep(2)
    interrupt(game)
    status = game.wait_end()
    if status != 0:
        raise Failure(f"{name}: exit status {status}")
    expect_ranking(data_dir, name)


def display_lost(args, work):
    """The X server going away in a game takes the window-close path."""
    own = open_display()
    try:
        interrupted(own, args, work, "display lost in a game", lambda g: own.server.kill())
    finally:
        own.server.wait(10)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--runner", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--close-tool", required=True)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="kvizotek-real-window-")
    display = open_display()
    try:
        walk(display, args, work)
        interrupted(display, args, work, "window closed in a game",
                    lambda g: subprocess.run([args.close_tool, g.window()], env=display.env, check=True))
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            interrupted(display, args, work, f"{sig.name} in a game", lambda g, sig=sig: g.process.send_signal(sig))
        display_lost(args, work)
    except Failure as failure:
        print(f"FAILED: {failure} (files in {work})")
        return 1
    finally:
        display.close()
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
