#!/usr/bin/env python3
"""Writes the long replay scripts into the directory given: whole games by
mouse, by keys and without a mouse, the name entry, the list, the about
screen, games broken off, the closing screen, a damaged and a full list, a
display without the graphics mode. A script NAME.txt may come with a folder
NAME.files whose files are put beside the data files before it runs."""
import os, sys
out = sys.argv[1]
os.makedirs(out, exist_ok=True)

class S:
    def __init__(s, clock, date, extra=()):
        s.l = [f"clock {clock}", f"date {date}", *extra]
        s.x, s.y, s.n = 50, 50, 0
    def go(s, x, y):
        s.l.append(f"move {x - s.x} {y - s.y}"); s.x, s.y = x, y
    def shot(s, name):
        s.n += 1; s.l.append(f"shot {s.n:03d}-{name}.png")
    def add(s, *cmds): s.l.extend(cmds)
    def save(s, name):
        open(os.path.join(out, name), "w").write("\n".join(s.l) + "\n")

MENU = {"quiz": (50, 25), "list": (140, 25), "about": (200, 25), "end": (310, 25)}
BAREFOOT = (80, 406); NEXT = (560, 410); BREAK = (560, 436)
YES = (335, 430); NO = (370, 430); EXIT = (430, 430)
ANSWER_ROW = [197, 229, 261, 293]

def keys_game(s, tag, letters):
    s.go(*MENU["quiz"]); s.add("click", "wait 300"); s.shot(f"{tag}-start")
    s.go(*BAREFOOT)
    for q in range(20):
        s.add(f"wait {700 + 130 * q}")
        s.shot(f"{tag}-q{q+1:02d}")
        s.add(f"key {letters[q % len(letters)]}", "wait 120")
        s.shot(f"{tag}-v{q+1:02d}")
        s.add("key space", "wait 60", "key enter", "wait 60")
    s.shot(f"{tag}-after")
    s.add("key enter", "wait 200"); s.shot(f"{tag}-end")

def mouse_game(s, tag):
    s.go(*MENU["quiz"]); s.add("click", "wait 300"); s.shot(f"{tag}-start")
    for q in range(20):
        s.add(f"wait {500 + 170 * q}")
        if q % 5 == 3:
            s.go(*NEXT)                       # skip
        elif q % 5 == 4:
            s.go(150, ANSWER_ROW[q % 2])      # on the answer's text
        else:
            s.go(30, ANSWER_ROW[q % 3])
        s.add("click", "wait 100"); s.shot(f"{tag}-v{q+1:02d}")
        s.go(*NEXT); s.add("click", "wait 50"); s.shot(f"{tag}-n{q+1:02d}")
        s.go(*BAREFOOT); s.add("click", "wait 50")
    s.shot(f"{tag}-after"); s.add("click", "wait 200"); s.shot(f"{tag}-end")

def offer(s, tag, name):
    s.shot(f"{tag}-offer")
    s.go(*YES); s.add("click", "wait 100"); s.shot(f"{tag}-field")
    s.add(f"type {name}", "key backspace", "key delete", "type Q@x", "key left", "key f5")
    s.shot(f"{tag}-typed"); s.add("key enter", "wait 100"); s.shot(f"{tag}-saved")
    s.go(*EXIT); s.add("click", "wait 100"); s.shot(f"{tag}-back")

# 1. a whole game by keys, a name into the list, the list, the about screen, the end
s = S("10:15:30.25", "06-28")
s.add("sounds sounds.log"); s.shot("title")
keys_game(s, "k", "abvg12")
offer(s, "k", "Petar Petrovic Njegos the second")
s.go(*MENU["list"]); s.add("click", "wait 100"); s.shot("list")
s.go(*EXIT); s.add("click", "wait 100"); s.shot("menu")
s.go(*MENU["about"]); s.add("click", "wait 100"); s.shot("about")
s.add("key enter"); s.go(540, 347); s.add("click", "wait 100"); s.shot("after-about")
s.go(*MENU["end"]); s.add("click")
for t in range(12): s.add("wait 400"); s.shot(f"closing{t:02d}")
s.save("keys_game.txt")

# 2. two games by mouse, the second declines the list; time-outs; arrows
s = S("23:59:50.00", "12-31")
s.add("sounds sounds.log")
mouse_game(s, "m1"); offer(s, "m1", "abc")
s.go(*MENU["quiz"]); s.add("click", "wait 300"); s.shot("m2-start")
for q, k in enumerate("abvg"):
    s.add("wait 2500", f"key {k}", "wait 100"); s.shot(f"m2-keyed{q}"); s.add("key space", "wait 100")
for q in range(8):
    s.add("wait 41000"); s.shot(f"m2-timeout{q}")      # time runs out
    s.add("key space", "wait 100")
s.shot("m2-after"); s.go(*BAREFOOT); s.add("click", "wait 100", "click", "wait 100")
s.shot("m2-offer"); s.go(*NO); s.add("click", "wait 100"); s.shot("m2-no")
s.go(*EXIT); s.add("key up", "key up", "key left", "key enter", "click", "wait 100"); s.shot("m2-back")
s.go(*MENU["end"]); s.add("click", "wait 5000"); s.shot("closing")
s.save("mouse_games.txt")

# 3. a game broken off, one broken off after a verdict, the list from the menu twice
s = S("08:00:00.00", "03-15")
s.add("sounds sounds.log")
s.go(*MENU["quiz"]); s.add("click", "wait 2000"); s.shot("b1-q1")
s.add("key a", "wait 100"); s.shot("b1-v1"); s.add("key space", "wait 3000"); s.shot("b1-q2")
s.go(*BREAK); s.add("click", "wait 100"); s.shot("b1-broken")
s.go(*MENU["quiz"]); s.add("click", "wait 1500", "key 1", "wait 100"); s.shot("b2-v1")
s.go(*BREAK); s.add("click", "wait 100"); s.shot("b2-broken")
s.go(*MENU["list"]); s.add("click", "wait 100"); s.shot("list-empty")
s.go(*EXIT); s.add("click", "wait 100"); s.shot("menu")
s.add("press", "wait 500"); s.shot("held"); s.add("release")
s.go(*MENU["end"]); s.add("key enter", "wait 5000"); s.shot("closing")
s.save("broken_off.txt")

# 4. no mouse: the keyboard alone, to the end by closing the window
s = S("14:00:00.00", "07-07", ["nomouse"])
s.add("sounds sounds.log"); s.shot("title")
s.add("key up", "key up", "key up", "key enter", "wait 300"); s.shot("game")
for q in range(20):
    s.add("wait 900", f"key {'gvba'[q % 4]}", "wait 100"); s.shot(f"v{q+1:02d}"); s.add("key space", "wait 100")
s.add(*["key down"] * 39, "key right", "key right", "key right"); s.shot("on-barefoot")
s.add("key enter", "wait 100"); s.shot("summary"); s.add("key enter", "wait 100"); s.shot("after")
s.add("key down", "key down", "key enter", "wait 100"); s.shot("after2")
s.add("close")
s.save("no_mouse.txt")

# 5. a damaged list at start; 6. no graphics mode; 7. the list full of hand-made names
s = S("09:00:00.00", "05-05"); s.shot("title"); s.go(*MENU["list"]); s.add("click", "wait 100"); s.shot("list")
s.go(*EXIT); s.add("click", "wait 100"); s.go(*MENU["end"]); s.add("click", "wait 5000"); s.shot("closing")
s.save("damaged_list.txt")
os.makedirs(os.path.join(out, "damaged_list.files"), exist_ok=True)
open(os.path.join(out, "damaged_list.files", "lista.dat"), "wb").write(b"\x01\x02\x03\r\n")
S("09:00:00.00", "05-05", ["novga"]).save("novga.txt")
s = S("11:11:11.11", "02-29"); s.go(*MENU["list"]); s.add("click", "wait 100"); s.shot("full-list")
s.go(*EXIT); s.add("click", "wait 100")
keys_game(s, "f", "gb"); s.shot("f-offer"); s.go(*YES); s.add("click", "type Zz", "key enter", "wait 100"); s.shot("f-saved")
s.save("full_list.txt")
os.makedirs(os.path.join(out, "full_list.files"), exist_ok=True)
def enc(entry):
    return bytes((b + 11 + k) % 256 for k, b in enumerate(entry))
lines = [enc(f"Igrac broj {i} sa dugackim imenom WWWWWWW".encode() + bytes([40 - 2 * i])) + b"\r\n" for i in range(20)]
open(os.path.join(out, "full_list.files", "lista.dat"), "wb").write(b"".join(lines))
