#!/usr/bin/python3
"""Plays a game of eight questions on the board with keys alone and reads the board back
through AT-SPI after every key, as a screen reader would.

Keys go through the X server with xdotool: the top row and the keypad, Enter, Page Down and
Right, the judges' digits and letters, a judge's digit held down (once with the board reading
it, once with the board stopped so that the X server's repeats reach it long after the
digits' rest), a digit pressed right after a judgment, Page Up taking a judgment back, the
help card. Halfway through, the layout is switched to Russian (setxkbmap ru): the digits, Н,
and the N key (Т in that layout) must still do what they did. The last question is played in
the host console's window, opened with F12.

What must not happen is checked after a key whose effect shows, so that the board has read
every key before it: never after a pause.

Usage: keys_game.py, with the board started on questions "Вопрос 1" to "Вопрос 8" with
answers "Ответ 1" to "Ответ 8", holding the keyboard focus, and the X server repeating held
keys; BOARD_PID is the board's process; DBUS_SESSION_BUS_ADDRESS names the session bus with
the accessibility bus.
"""

import os
import signal
import subprocess
import sys
import time

import pyatspi

from atspi_board import QUESTION, label_at, snapshot, states
from atspi_common import TIMEOUT, Mismatch, retry, wait_for_board, walk

# The labels the game is read from, by their rectangles on the board.
ROUND = (784, 32, 145, 33)
TEAM1 = (776, 120, 153, 73)
TEAM2 = (776, 224, 153, 89)
WRONG = (776, 328, 153, 73)
ANSWER = (0, 528, 937, 89)
GREETING = "ПОЗДРАВЛЯЕМ!"  # on a label that widens to its text
HELP_TITLE = "Клавиши ведущего"
CONSOLE = "ТРИВИАДА — пульт ведущего"
# The digits rest this long after a judgment by key, and a little more.
REST = 0.9


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True)


# A key held this long is repeated by the X server many times over (it repeats 250 ms after
# the press, 30 times a second): the length of a hold, never a margin of the board's.
HOLD = 1.5


def hold(frame, name, **judged):
    """The key pressed and, once the board shows `judged`, held: first while the board reads
    the X server's repeats as they come, then while the board is stopped, so that the
    repeats wait in its X connection and reach it together, long after the digits' rest, as
    on a machine too busy to read them."""
    board = int(os.environ["BOARD_PID"])
    subprocess.run(["xdotool", "keydown", name], check=True)
    try:
        expect(frame, "the pressed %s judged" % name, **judged)
        time.sleep(HOLD)
        os.kill(board, signal.SIGSTOP)
        time.sleep(HOLD)
    finally:
        subprocess.run(["xdotool", "keyup", name], check=True)
        os.kill(board, signal.SIGCONT)


def nothing_else(frame, what, **wanted):
    """The board shows `wanted` once it has read every key before: F1 opens the help card
    after them, and closes it again."""
    key("F1")
    expect(frame, what, help=True, **wanted)
    key("F1")
    expect(frame, "F1 closes the card", help=False)


def read(frame):
    """What the host sees: the label texts, and each button's showing and enabled states."""
    origin, buttons, labels, _ = snapshot(frame)
    seen = {
        "question": label_at(origin, labels, QUESTION).name,
        "answer": label_at(origin, labels, ANSWER).name,
        "round": label_at(origin, labels, ROUND).name,
        "team1": label_at(origin, labels, TEAM1).name,
        "team2": label_at(origin, labels, TEAM2).name,
        "wrong": label_at(origin, labels, WRONG).name,
        "greeting": any(label.name == GREETING for label in labels),
        "help": False,
    }
    for name, node in buttons.items():
        have = states(node)
        seen["shown " + name] = pyatspi.STATE_SHOWING in have
        seen["enabled " + name] = pyatspi.STATE_ENABLED in have
    for node in walk(frame):
        if node.name == HELP_TITLE:
            seen["help"] = pyatspi.STATE_SHOWING in states(node)
    return seen


def expect(frame, what, seconds=TIMEOUT, **wanted):
    """Waits until the board shows everything in `wanted` (spaces in names as underscores)."""

    def check():
        seen = read(frame)
        for name, value in wanted.items():
            name = name.replace("_", " ")
            if seen.get(name) != value:
                raise Mismatch("%s is %r, expected %r" % (name, seen.get(name), value))

    retry(what, check, seconds)
    print("ok:", what)


def play(frame, n, opens, forward, verdict, **judged):
    """Question n, start to judgment: `opens` presses the key that opens it, `forward` shows
    its answer once the countdown is over, `verdict` presses the keys that judge it; `judged`
    is what the board shows then. The digits' rest after the judgment is waited out."""
    opens()
    expect(frame, "question %d opens" % n, question="Вопрос %d" % n)
    expect(frame, "ОТВЕТ after the countdown of question %d" % n, shown_ОТВЕТ=True)
    key(forward)
    expect(frame, "%s shows answer %d" % (forward, n), answer="Ответ %d" % n)
    verdict()
    expect(frame, "question %d judged" % n, **judged)
    time.sleep(REST)


def pressing(*names):
    """The keys one after the other, 40 ms apart."""
    return lambda: key(*names)


def console_has_focus():
    focused = subprocess.run(
        ["xdotool", "getwindowfocus", "getwindowname"], capture_output=True, text=True
    ).stdout.strip()
    if focused != CONSOLE:
        raise Mismatch("the keyboard is with %r" % focused)


def main():
    frame = wait_for_board()
    expect(frame, "the board opens", round="1", team1="0", team2="0", wrong="0", greeting=False)

    # Latin layout. A judge's digit held down judges once: its repeats, after the digits'
    # rest, do not open a question, however late the board reads them. A digit pressed right
    # after a judgment opens nothing.
    play(frame, 1, pressing("1"), "Return", lambda: hold(frame, "2", team2="1"), team2="1")
    nothing_else(frame, "the held 2 opened nothing", question="Вопрос 1", shown_2=True, team2="1")
    play(frame, 2, pressing("KP_2"), "KP_Enter", pressing("1", "3"), team1="1")
    nothing_else(frame, "the 3 right after the 1 opened nothing", question="Вопрос 2", shown_3=True)
    play(frame, 3, pressing("3"), "Next", pressing("0"), wrong="1")

    # The help card: keys do nothing under it, Escape closes it.
    key("F1")
    expect(frame, "F1 opens the help card", help=True)
    key("4", "Escape")
    expect(frame, "a digit under the card opened nothing, Escape closed the card",
           question="Вопрос 3", help=False, shown_4=True)
    play(frame, 4, pressing("4"), "Right", pressing("Delete"), wrong="2")
    play(frame, 5, pressing("5"), "Return", pressing("n"), wrong="3")
    # Page Up takes the judgment back; the answer is judged again.
    key("Prior")
    expect(frame, "Page Up takes the judgment back", wrong="2", enabled_НЕВЕРНО=True)
    key("n")
    expect(frame, "N judges it again", wrong="3", enabled_НЕВЕРНО=False)
    time.sleep(REST)

    # The Russian layout: digits by the same keys, Н, and Т on the N key.
    subprocess.run(["setxkbmap", "ru"], check=True)
    query = subprocess.run(["setxkbmap", "-query"], check=True, capture_output=True, text=True)
    if "ru" not in query.stdout.split():
        sys.exit("FAIL: the layout is not Russian: %s" % query.stdout)
    print("ok: the keyboard layout is Russian")
    time.sleep(0.5)
    play(frame, 6, pressing("6"), "Return", pressing("Cyrillic_en"), wrong="4")
    play(
        frame, 7, pressing("KP_7"), "Next", pressing("Cyrillic_te"), wrong="5",
        enabled_СЛЕДУЮЩИЙ_ТУР=True,
    )
    key("Next")
    expect(frame, "Page Down opens round 2", round="2", enabled_СЛЕДУЮЩИЙ_ТУР=False)
    key("question")
    expect(frame, "? (Shift+7 in the Russian layout) opens the card", help=True)
    key("F1")
    expect(frame, "F1 closes it", help=False)

    # The last question from the host console (F12), which takes the keyboard.
    key("F12")
    retry("the console takes the keyboard", console_has_focus)
    print("ok: F12 opens the host console and it takes the keyboard")
    play(frame, 8, pressing("1"), "Return", pressing("1"), team1="2", shown_ИТОГИ=True)
    key("Right")
    expect(
        frame,
        "Right shows the results",
        question="Результат- 2 : 1. Победила команда №1",
        greeting=True,
        shown_ИТОГИ=False,
    )


if __name__ == "__main__":
    main()
