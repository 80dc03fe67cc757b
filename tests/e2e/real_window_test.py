#!/usr/bin/env python3
"""The SDL game in a real X window (Xvfb), driven with real X input (xdotool).

Screens the real window shows are compared pixel for pixel with what the
scripted runner draws for the same steps, so the two backends are held to one
picture, also after pointer moves that send only what they changed. Also
checks that closing the window and SIGTERM, SIGHUP or SIGQUIT in the middle of
a game end the program with status 0 and the ranking list intact, that they
keep a name half typed in the name field, that a save waiting for a lock
held by another program stops nothing, and that
sounds play whole with the sound device closed between them. Games are
played with the keyboard alone to the list, a name typed on a Latin layout
(lj, nj, dž) and pasted; a windowed start takes the largest scale that fits
the desktop, and the pointer follows a mouse that comes back into the window.
"""
import argparse
import fcntl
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


def open_display(width=WIDTH, height=HEIGHT):
    try:
        display = Display(width, height)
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
    def __init__(self, display, game, data_dir, extra_env=None):
        self.display = display
        self.data_dir = data_dir
        self.out = open(os.path.join(data_dir, "game.out"), "wb")
        self.process = subprocess.Popen([game], cwd=data_dir, env=dict(display.env, **(extra_env or {})),
                                        stdout=self.out, stderr=subprocess.STDOUT)
        deadline = time.time() + 20
        while self.window() is None:
            if time.time() > deadline or self.process.poll() is not None:
                self.process.kill()
                raise Failure("the game's window did not appear")
            time.sleep(0.1)
        # Full screen follows the first frame, and SDL may then move the X
        # pointer into the middle of the window: input starts after that.
        time.sleep(1)

    def window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                               env=self.display.env, capture_output=True, text=True)
        windows = found.stdout.split()
        return windows[-1] if found.returncode == 0 and windows else None

    def geometry(self):
        """The window's x, y, width and height on the X screen."""
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window()], env=self.display.env,
                               capture_output=True, text=True, check=True).stdout
        values = dict(line.split("=", 1) for line in shell.split())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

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

    def same(self, display, ref_name, what, box=None, timeout=10, frame=None):
        """Waits until the real window shows what the runner drew; frame is
        where the game's whole picture lies on a larger X screen."""
        want = pixels(os.path.join(self.reference, ref_name), box)
        deadline = time.time() + timeout
        while True:
            real = self.shot(display)
            if (picture(real, frame) if frame else pixels(real, box)) == want:
                print(f"ok: {what}")
                return real
            if time.time() > deadline:
                raise Failure(f"{what}: the real window ({real}) differs from the runner's {ref_name}")
            time.sleep(0.3)


def picture(png, box):
    """The game's 640x480 picture inside box (x, y, w, h) of a shot, scaled back
    from a whole multiple by taking one pixel of each block."""
    x, y, w, h = box
    return subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-sample", f"{WIDTH}x{HEIGHT}!",
                           "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


class PointerShape:
    """The pointer as the game draws it from the font: the outline glyphs in
    black, then the filling glyphs in white over them."""
    OUTLINE, FILLING = (156, 157), (158, 159)

    def __init__(self, font_path):
        with open(font_path, "rb") as f:
            font = f.read()
        self.black, self.white = self.ink(font, self.OUTLINE), self.ink(font, self.FILLING)
        self.black -= self.white

    @staticmethod
    def ink(font, codes):
        points, pen = set(), 0
        for code in codes:
            for row, bits in enumerate(font[14 * code:14 * code + 14]):
                points.update((pen + k, row) for k in range(8) if bits & (0x80 >> k))
            pen += font[3584 + code]
        return points

    def found_near(self, rgb, want, reach=12):
        """Every place within reach of want where the pointer is drawn whole."""
        def colour(x, y):
            i = 3 * (y * WIDTH + x)
            return rgb[i:i + 3]
        found = []
        for y in range(max(0, want[1] - reach), min(HEIGHT - 15, want[1] + reach) + 1):
            for x in range(max(0, want[0] - reach), min(WIDTH - 12, want[0] + reach) + 1):
                if all(colour(x + dx, y + dy) == b"\xff\xff\xff" for dx, dy in self.white) and \
                        all(colour(x + dx, y + dy) == b"\0\0\0" for dx, dy in self.black):
                    found.append((x, y))
        return found


def expect_pointer(display, check, shape, want, what, box=(0, 0, WIDTH, HEIGHT), timeout=5):
    """Waits until the game's pointer is drawn at want, and nowhere near it."""
    deadline = time.time() + timeout
    while True:
        found = shape.found_near(picture(check.shot(display), box), want)
        if found == [want]:
            print(f"ok: pointer at {want}: {what}")
            return
        if time.time() > deadline:
            raise Failure(f"{what}: the pointer should be drawn at {want}, found at {found}")
        time.sleep(0.2)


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
move -300 -200
move 250 100
move -380 -300
move 600 400
move -170 0
shot zigzag.png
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

# The loss buzz, 30 tones of 0.1 clock tick, at 44100 samples a second (the
# melody is longer).
SHORTEST_SOUND_SAMPLES = int(30 * 0.1 / 18.2 * 44100)
# The pointer's stops in the zigzag, ending where it began.
ZIGZAG = ((139, 231), (389, 331), (9, 31), (609, 431), (439, 431))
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
    # The game's pointer goes where the mouse is as soon as the window
    # learns it; the runner's title has it at (50, 50). (Moved only now: the
    # X server puts the pointer back in the middle when its last client goes.)
    display.xdotool("mousemove", 50, 50)
    check.same(display, "title.png", "title screen")
    # The window carries the game's own icon for the desktop's task bar.
    icon = subprocess.run(["xprop", "-id", game.window(), "_NET_WM_ICON"], env=display.env,
                          capture_output=True, text=True).stdout
    if "Icon (64 x 64)" not in icon:
        raise Failure(f"the window has no 64x64 icon: {icon.strip()[:200]}")
    shape = PointerShape(os.path.join(args.data, "C14.FNT"))
    # From the first motion on the pointer sits under the X pointer, held
    # inside the screen at the right and bottom edges.
    for x, y, want in ((639, 479, (627, 441)), (0, 0, (0, 0)), (639, 0, (627, 0)), (0, 479, (0, 441)),
                       (477, 294, (477, 294)), (300, 200, (300, 200))):
        display.xdotool("mousemove", x, y)
        expect_pointer(display, check, shape, want, f"X pointer at ({x}, {y})")
    # An arrow key moves it away; the next motion brings it back under the mouse.
    display.xdotool("key", "Right")
    expect_pointer(display, check, shape, (310, 200), "after the right arrow")
    display.xdotool("mousemove", 302, 201)
    expect_pointer(display, check, shape, (302, 201), "the mouse moved after the arrow")
    display.xdotool("mousemove", 0, 0)
    display.xdotool("mousemove", 145, 25, "click", 1)
    check.same(display, "list.png", "ranking list")
    display.xdotool("mousemove", 439, 431, "click", 1)
    check.same(display, "menu.png", "menu after the list")
    # Each move sends only the rectangle it changed; together they must
    # leave the same picture as the runner's whole screen.
    for x, y in ZIGZAG:
        display.xdotool("mousemove", x, y)
        time.sleep(0.05)
    check.same(display, "zigzag.png", "menu after pointer moves sent in parts")
    display.xdotool("mousemove", 68, 25, "click", 1)
    check.same(display, "question.png", "game: menu bar", MENU_BAR)
    before = check.same(display, "question.png", "game: both opanci", OPANCI)
    # The answer buttons and the two buttons on the right can all be reached.
    for x, y in ((36, 197), (36, 229), (36, 261), (36, 293), (553, 411), (561, 437)):
        display.xdotool("mousemove", x, y)
        expect_pointer(display, check, shape, (x, y), f"over a button of the game at ({x}, {y})")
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


def larger_desktop(args, work):
    """On a desktop twice the game's size, without a window manager: the
    whole picture in full screen (scaled by two) and in a window, either way
    round with Alt+Enter, and the pointer under the mouse in both."""
    display = open_display(2 * WIDTH, 2 * HEIGHT)
    try:
        check = Check(work, os.path.join(work, "reference"))
        shape = PointerShape(os.path.join(args.data, "C14.FNT"))
        game = Game(display, args.game, make_data_dir(work, "larger", args.data))
        display.xdotool("mousemove", 2 * 50 + 1, 2 * 50 + 1)
        full = (0, 0, 2 * WIDTH, 2 * HEIGHT)
        # One X place over the same pixel (319, 239) of the picture in full
        # screen and in the window that Alt+Enter centres on the desktop.
        middle = os.path.join(work, "reference", "middle.script")
        with open(middle, "w") as f:
            f.write("move 269 189\nshot middle.png\n")
        subprocess.run([args.runner, "middle.script"], cwd=os.path.dirname(middle), check=True,
                       capture_output=True)
        # Once full screen is there: the pointer under the mouse, where the title puts it.
        check.same(display, "title.png", "title in full screen on a larger desktop", frame=full)
        # Pointer moves send only what they changed, scaled by two.
        for x, y in ZIGZAG:
            display.xdotool("mousemove", 2 * x, 2 * y)
            time.sleep(0.05)
        display.xdotool("mousemove", 2 * 300, 2 * 200)
        display.xdotool("mousemove", 2 * 319 + 1, 2 * 239 + 1)
        check.same(display, "middle.png", "full screen on a larger desktop", frame=full)
        display.xdotool("key", "alt+Return")
        time.sleep(0.5)
        check.same(display, "middle.png", "Alt+Enter to a window", frame=game.geometry())
        display.xdotool("key", "alt+Return")
        check.same(display, "middle.png", "Alt+Enter back to full screen", frame=full)
        for x, y, want in ((2 * WIDTH - 1, 2 * HEIGHT - 1, (627, 441)), (0, 0, (0, 0)), (601, 401, (300, 200))):
            display.xdotool("mousemove", x, y)
            expect_pointer(display, check, shape, want, f"full screen, X pointer at ({x}, {y})", full)
        display.xdotool("key", "alt+Return")
        time.sleep(0.5)
        frame = game.geometry()
        left, top, width, height = frame
        scale = width // WIDTH
        if (width, height) != (2 * WIDTH, 2 * HEIGHT):
            raise Failure(f"Alt+Enter on a desktop twice the picture gave a window of {width}x{height}, not 2x")
        for x, y, want in ((left, top, (0, 0)), (left + width - 1, top + height - 1, (627, 441)),
                           (left + scale * 300, top + scale * 200, (300, 200))):
            display.xdotool("mousemove", x, y)
            expect_pointer(display, check, shape, want, f"in a window, X pointer at ({x}, {y})", frame)
        game.process.send_signal(signal.SIGTERM)
        if game.wait_end() != 0:
            raise Failure("the game on the larger desktop did not end with status 0")
    finally:
        display.close()


def fractional_desktop(args, work):
    """On a 1920x1080 desktop the picture is 2.25 times its size between
    black bars. After pointer moves, which send only what they changed, the
    window shows the runner's picture, and every pixel of the screen, bars
    and the edges around each move included, is what a whole redraw of the
    window shows."""
    width, height = 1920, 1080
    scale = height / HEIGHT
    place = ((width - round(WIDTH * scale)) // 2, 0, round(WIDTH * scale), height)
    display = open_display(width, height)

    def over(x, y):
        """An X place over the picture's pixel (x, y)."""
        return place[0] + int(x * scale) + 1, int(y * scale) + 1

    try:
        check = Check(work, os.path.join(work, "reference"))
        game = Game(display, args.game, make_data_dir(work, "fractional", args.data))
        script = os.path.join(work, "reference", "fractional.script")
        with open(script, "w") as f:
            f.write("move 269 189\nshot fractional.png\n")
        subprocess.run([args.runner, "fractional.script"], cwd=os.path.dirname(script), check=True,
                       capture_output=True)
        for x, y in ZIGZAG + ((300, 200), (319, 239)):
            display.xdotool("mousemove", *over(x, y))
            time.sleep(0.05)
        moved = check.same(display, "fractional.png", "pointer moves at a scale of 2.25", frame=place)
        black = bytes(3 * place[0] * height)
        if pixels(moved, (0, 0, place[0], height)) != black or \
                pixels(moved, (place[0] + place[2], 0, place[0], height)) != black:
            raise Failure(f"the bars beside the picture are not black ({moved})")
        # To a window and back: full screen again draws the whole picture.
        display.xdotool("key", "alt+Return")
        time.sleep(0.5)
        display.xdotool("key", "alt+Return")
        want, deadline = pixels(moved), time.time() + 10
        while pixels(redrawn := check.shot(display)) != want:
            if time.time() > deadline:
                raise Failure(f"after pointer moves at a scale of 2.25 ({moved}) a whole redraw differs ({redrawn})")
            time.sleep(0.3)
        print("ok: at a scale of 2.25 the moves left the pixels of a whole redraw")
        game.process.send_signal(signal.SIGTERM)
        if game.wait_end() != 0:
            raise Failure("the game on the 1920x1080 desktop did not end with status 0")
    finally:
        display.close()


def decode_ranking(data):
    """The entries of a ranking list file, each name bytes and points byte."""
    return [bytes((b - SHIFT_BASE - k) & 0xFF for k, b in enumerate(line))
            for line in data.split(b"\r\n") if line]


# Typed on a Serbian Latin keyboard with xdotool, BackSpace taking the
# joined Nj whole, then the rest pasted from the clipboard (Ctrl+V) and from
# the primary selection (the middle button); and what the list must hold for
# it: the Cyrillic letters' codes, a wide letter with its right half.
LATIN_TYPED = "Đurđa Šiž Njx"
LATIN_BACKSPACES = 2
LATIN_TYPED_AFTER = "Lj"
LATIN_CLIPBOARD = "ubić"
LATIN_PRIMARY = " Dž"
LATIN_NAME_BYTES = b"\\ur|a [\x9bi`\xa0 Q\x91ubi} X"


def set_selection(display, which, text):
    """Puts text in the X clipboard or primary selection; xclip keeps it
    there from the background until another program takes it."""
    subprocess.run(["xclip", "-selection", which], input=text.encode(), env=display.env, check=True)


def play_to_the_name_field(display, args, data_dir, extra_env=None):
    """Whole games from the keyboard alone (an answer key, then Space) until
    one earns a place in the list; then ДА opens the name field."""
    check = Check(os.path.dirname(data_dir), os.path.join(os.path.dirname(data_dir), "reference"))
    game = Game(display, args.game, data_dir, extra_env)
    # The mouse out of the way, over no button: 1 opens a game from the menu.
    display.xdotool("mousemove", 600, 300)
    for attempt in range(6):
        display.xdotool("key", "1")
        time.sleep(1)
        # А answers (a on this layout); after a game that ends early the
        # keys left over fall on the menu, where a does nothing, as 1 would
        # not: it starts a game.
        for question in range(20):
            display.xdotool("key", "a")
            time.sleep(0.2)
            display.xdotool("key", "space")
            time.sleep(0.2)
        # The barefoot button after a sixth miss, then the summary's button:
        # Space presses the one button wherever the pointer is.
        for _ in range(2):
            display.xdotool("key", "space")
            time.sleep(1)
        rgb = pixels(check.shot(display))
        at = lambda x, y: rgb[3 * (y * WIDTH + x):3 * (y * WIDTH + x) + 3]
        # The panel under the list's question has a dark ring; the menu is plain there.
        if at(121, 420) != at(300, 300):
            break
    else:
        raise Failure("six games from the keyboard and none earned a place in the list")
    print("ok: a game played from the keyboard alone earned a place in the list")
    display.xdotool("key", "d")  # ДА at the name question
    time.sleep(0.5)
    return game


def names_in_list(data_dir):
    with open(os.path.join(data_dir, "lista.dat"), "rb") as f:
        return [entry[:-1] for entry in decode_ranking(f.read())]


def latin_letters_in_the_name(display, args, work):
    """A name typed on a Latin layout through lj, nj, dž with a BackSpace,
    then pasted from the clipboard and the primary selection; Escape for the
    list's exit and 4 for the end, the keyboard alone to the end."""
    data_dir = make_data_dir(work, "latin-name", args.data)
    # The sound libraries as a player has them, not the silent test driver:
    # on a machine without a sound device the game must stay quiet.
    game = play_to_the_name_field(display, args, data_dir, {"SDL_AUDIODRIVER": ""})
    display.xdotool("type", "--delay", "150", LATIN_TYPED)
    for _ in range(LATIN_BACKSPACES):
        display.xdotool("key", "BackSpace")
    display.xdotool("type", "--delay", "150", LATIN_TYPED_AFTER)
    set_selection(display, "clipboard", LATIN_CLIPBOARD)
    display.xdotool("key", "ctrl+v")
    time.sleep(0.3)
    set_selection(display, "primary", LATIN_PRIMARY)
    display.xdotool("click", 2)
    time.sleep(0.3)
    display.xdotool("key", "Return")
    time.sleep(0.5)
    display.xdotool("key", "Escape")
    time.sleep(0.5)
    display.xdotool("key", "4")
    time.sleep(2.5)
    display.xdotool("key", "Return")
    if game.wait_end() != 0:
        raise Failure("the game played from the keyboard did not end with status 0")
    names = names_in_list(data_dir)
    if LATIN_NAME_BYTES not in names:
        raise Failure(f"the name typed and pasted is not in the list as {LATIN_NAME_BYTES!r}: {names}")
    print("ok: the name typed on a Latin layout (lj, nj, dž joined, one BackSpace a letter) and pasted is in the list")
    lines = game.output().splitlines()
    if len(lines) > 1 or any(len(line) > 80 for line in lines):
        raise Failure(f"the game wrote more than one short line on the terminal: {lines}")
    print(f"ok: on the terminal at most one short line: {lines}")


def half_typed_name(display, args, work, how, interrupt):
    """Ending the program with the name field open keeps the name as typed so far."""
    data_dir = make_data_dir(work, f"half-typed-{how}", args.data)
    game = play_to_the_name_field(display, args, data_dir)
    display.xdotool("type", "--delay", "150", "ana")
    time.sleep(0.5)
    interrupt(game)
    status = game.wait_end()
    if status != 0:
        raise Failure(f"{how} with a half-typed name: exit status {status}")
    names = names_in_list(data_dir)
    if b"ana" not in names:
        raise Failure(f"{how} with a half-typed name: the name is not in the list: {names}")
    print(f"ok: {how} with a half-typed name keeps it")


def lock_held_by_another(display, args, work):
    """Another program holds the list's lock: the save of a name waits for it
    without stopping the window, fails after a few seconds with the warning
    on the screen, and SIGTERM still ends the program at once."""
    data_dir = make_data_dir(work, "lock-held", args.data)
    game = play_to_the_name_field(display, args, data_dir)
    check = Check(work, os.path.join(work, "reference"))
    lock = os.open(data_dir, os.O_RDONLY | os.O_DIRECTORY)
    try:
        fcntl.flock(lock, fcntl.LOCK_EX)
        display.xdotool("type", "--delay", "150", "ana")
        display.xdotool("key", "Return")
        time.sleep(4)
        # The warning, in red, where the name field was.
        warning = pixels(check.shot(display), (130, 425, 220, 14))
        if b"\xaa\0\0" not in [warning[k:k + 3] for k in range(0, len(warning), 3)]:
            raise Failure("no warning on the screen after the save waited for the lock")
        print("ok: a save waiting for a lock that never comes is told failed")
        # The window answers: the list's exit button, then the end button,
        # whose save waits for the lock again.
        display.xdotool("mousemove", 439, 431, "click", 1)
        time.sleep(0.5)
        display.xdotool("mousemove", 320, 25, "click", 1)
        time.sleep(1)
        if game.process.poll() is not None:
            raise Failure("the game ended before its save had waited for the lock")
        start = time.time()
        game.process.terminate()
        status = game.wait_end()
        took = time.time() - start
        if took > 1:
            raise Failure(f"SIGTERM while the save waits for the lock took {took:.2f} s")
        if status != 4:
            raise Failure(f"with the lock held by another program the exit status is {status}")
        print(f"ok: SIGTERM while waiting for the lock ends the game in {took:.2f} s with status 4")
        expect_ranking(data_dir, "with the lock held by another program")
    finally:
        os.close(lock)


def windowed_start(args, work):
    """A windowed start on a 1280x1024 desktop: twice the size where the
    desktop's free area (here without a panel's 60 rows) holds it, once where
    it does not; and the game's pointer goes to a mouse that comes back into
    the window in one jump."""
    display = open_display(2 * WIDTH, 1024)
    try:
        shape = PointerShape(os.path.join(args.data, "C14.FNT"))
        check = Check(work, os.path.join(work, "reference"))
        for usable, scale in (("0,60,1280,964", 2), ("0,60,1280,900", 1)):
            game = Game(display, args.game, make_data_dir(work, f"windowed-{scale}", args.data),
                        {"KVIZOTEK_WINDOWED": "1", "SDL_DISPLAY_USABLE_BOUNDS": usable})
            frame = game.geometry()
            if frame[2:] != (scale * WIDTH, scale * HEIGHT):
                raise Failure(f"free area {usable}: a window of {frame[2:]}, not {scale}x the picture")
            print(f"ok: windowed start in a free area of {usable}: {scale}x")
            if scale == 2:
                left, top, _, _ = frame
                # Tab, Tab and Shift+Tab from a pointer on no button: on the
                # first menu button, as the runner puts it.
                tabbed = os.path.join(work, "reference", "tabbed.script")
                with open(tabbed, "w") as f:
                    f.write("move 550 250\nkey tab\nkey tab\nshifttab\nwait 10\nshot tabbed.png\n")
                subprocess.run([args.runner, "tabbed.script"], cwd=os.path.dirname(tabbed), check=True,
                               capture_output=True)
                display.xdotool("mousemove", left + 2 * 600, top + 2 * 300)
                time.sleep(0.3)
                display.xdotool("key", "Tab", "Tab", "shift+Tab")
                check.same(display, "tabbed.png", "Tab, Tab and Shift+Tab on the title screen", frame=frame)
                display.xdotool("mousemove", left + 2 * 300, top + 2 * 200)
                expect_pointer(display, check, shape, (300, 200), "the mouse in the window", frame)
                display.xdotool("mousemove", 5, 5)  # above the window
                time.sleep(0.3)
                display.xdotool("mousemove", left + 2 * 100, top + 2 * 150)
                expect_pointer(display, check, shape, (100, 150), "the mouse back in the window in one jump", frame,
                               timeout=2)
            game.process.send_signal(signal.SIGTERM)
            if game.wait_end() != 0:
                raise Failure("the windowed game did not end with status 0")
    finally:
        display.close()


def sound_thread(game):
    """Whether the game's sound device is open: SDL runs a thread for it."""
    for task in os.listdir(f"/proc/{game.process.pid}/task"):
        try:
            with open(f"/proc/{game.process.pid}/task/{task}/comm") as f:
                if f.read().startswith("SDLAudio"):
                    return True
        except FileNotFoundError:
            pass
    return False


def until(condition, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition():
            return True
        time.sleep(0.005)
    return False


def sounds(display, args, work):
    """Each sound is played whole, the sound device closes once it has, and
    the next sound opens it again. SDL's disk driver writes what the device
    plays to a file, anew at each opening. The first answer is clicked until
    a sound comes: the loss buzz at the third miss; the second is the buzz at
    the sixth, or the melody after the last question."""
    data_dir = make_data_dir(work, "sounds", args.data)
    played = os.path.join(data_dir, "played.raw")
    game = Game(display, args.game, data_dir, {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": played})
    time.sleep(1)
    for x, y in ((0, 0), (300, 200), (0, 0)):
        display.xdotool("mousemove", x, y)
        time.sleep(0.2)
    display.xdotool("mousemove", 68, 25, "click", 1)
    time.sleep(1)
    for sound in ("first", "second"):
        for _ in range(20):
            display.xdotool("mousemove", 36, 197, "click", 1)
            if until(lambda: sound_thread(game), 0.5):
                break
            display.xdotool("mousemove", 553, 411, "click", 1)
            if until(lambda: sound_thread(game), 0.5):
                break
        else:
            raise Failure(f"no {sound} sound was played")
        if not until(lambda: not sound_thread(game), 3):
            raise Failure(f"the sound device stayed open after the {sound} sound")
        with open(played, "rb") as f:
            samples = f.read()
        heard = sum(1 for k in range(0, len(samples) - 1, 2) if samples[k] or samples[k + 1])
        if heard < SHORTEST_SOUND_SAMPLES:
            raise Failure(f"the {sound} sound was cut short: {heard} samples")
        print(f"ok: the {sound} sound played whole ({heard} samples), then the device closed")
    game.process.terminate()
    game.wait_end()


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
    """The X server going away in a game, or with a name half typed, takes
    the window-close path."""
    for walk in (lambda own: interrupted(own, args, work, "display lost in a game", lambda g: own.server.kill()),
                 lambda own: half_typed_name(own, args, work, "display lost", lambda g: own.server.kill())):
        own = open_display()
        try:
            walk(own)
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
        larger_desktop(args, work)
        fractional_desktop(args, work)
        latin_letters_in_the_name(display, args, work)
        half_typed_name(display, args, work, "window closed",
                        lambda g: subprocess.run([args.close_tool, g.window()], env=display.env, check=True))
        half_typed_name(display, args, work, "SIGTERM", lambda g: g.process.terminate())
        lock_held_by_another(display, args, work)
        windowed_start(args, work)
        interrupted(display, args, work, "window closed in a game",
                    lambda g: subprocess.run([args.close_tool, g.window()], env=display.env, check=True))
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            interrupted(display, args, work, f"{sig.name} in a game", lambda g, sig=sig: g.process.send_signal(sig))
        sounds(display, args, work)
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
