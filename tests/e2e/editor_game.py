#!/usr/bin/python3
"""A game prepared in the question editor through AT-SPI, as a host with a screen reader does
it, then read on the board.

Usage:
  editor_game.py type       types the game into the running editor (a new game), moves the
                            eighth question up across the round's edge, names its picture,
                            and saves; with E2E_KEYS=1 on the keyboard, else through AT-SPI
  editor_game.py expected   prints the question file the save must write
  editor_game.py board PROCESS [first]
                            reads the board running as PROCESS: the number of questions,
                            question 1 and its answer, then (unless first) question 7, the
                            moved one, each exactly
  editor_game.py play EDITOR
                            presses «Играть» in the editor running as EDITOR; prints the
                            process of the board it starts on its last line
DBUS_SESSION_BUS_ADDRESS names the session bus with the accessibility bus.
"""

import sys

import pyatspi

from atspi_common import Mismatch, press, retry
from atspi_first_pair import ANSWER, COUNT, QUESTION, button, expect
import editor_atspi as ed

PICTURE = "znaki/2-5-stop.svg"
LONG = ("Водитель подъезжает к нерегулируемому пешеходному переходу, на котором стоит "
        "человек с белой тростью, а сзади сигналят; что он должен сделать, по правилам и "
        "по совести, и почему «зебра» без светофора — не повод спешить, даже если "
        "машин кругом нет, а до дома, как кажется, «рукой подать»?")
# The questions in the order they are typed: (question, answer). The eighth is moved up to
# the seventh place, the last of round 1, and its question gets the picture; the ninth is
# then added after it, so that the seventh ends up last.
TYPED = [
    ('Как в народе называют переход с белыми полосами: «зебра» или "тигр"?', "«Зебра», конечно"),
    ("Где идти пешеходу, если тротуара нет?", "По обочине, навстречу машинам"),
    (LONG, "Остановиться и пропустить; сигналы сзади — не его забота"),
    ("На какой сигнал светофора можно переходить дорогу?", "На зелёный"),
    ("Куда сначала посмотреть, ступая на проезжую часть?", "Налево, а с середины — направо"),
    ("Кто главный на перекрёстке, где стоит регулировщик?", "Регулировщик, а не светофор"),
    ("Можно ли играть в мяч у дороги?", "Нет, только на площадке, подальше от машин"),
    ("Что означает этот знак?", "«Движение без остановки запрещено»: стоп, пропустить всех"),
    ("Зачем пешеходу светоотражатель вечером?", "Чтобы водитель увидел его издалека"),
]


def saved_rows():
    """The rows as the table must hold them when saved: (question, answer, question's
    picture, answer's picture)."""
    rows = [(q, a, "", "") for q, a in TYPED]
    order = [0, 1, 2, 3, 4, 5, 7, 8, 6]
    rows[7] = (rows[7][0], rows[7][1], PICTURE, "")
    return [rows[i] for i in order]


def expected_file():
    lines = []
    for question, answer, question_picture, answer_picture in saved_rows():
        lines.append(question + (" [%s]" % question_picture if question_picture else ""))
        lines.append(answer + (" [%s]" % answer_picture if answer_picture else ""))
    return "".join(line + "\n" for line in lines).encode("utf-8")


def type_row(frame, index):
    question, answer = TYPED[index]
    ed.enter(frame, "Question", question)
    ed.enter(frame, "Answer", answer)


BLANK = ("", "", "", "")


def type_game():
    _, frame = ed.wait_for_editor()
    # A new game opens with one empty row, or none.
    if not ed.rows(frame):
        ed.give(frame, "AddRow")
    typed = [BLANK]
    for index in range(8):
        if index > 0:
            ed.give(frame, "AddRow")
            typed.append(BLANK)
        ed.expect_rows(frame, typed)
        type_row(frame, index)
        typed[-1] = TYPED[index] + ("", "")
        ed.expect_rows(frame, typed)
    print("ok: eight questions typed, each in its own row as typed")

    ed.give(frame, "MoveUp")
    typed[6], typed[7] = typed[7], typed[6]
    ed.expect_rows(frame, typed)
    ed.current_row(frame, TYPED[7][0])
    print("ok: question 8 moved up across the round's edge, to the last place of round 1")
    ed.enter(frame, "QuestionPictureName", PICTURE)
    typed[6] = TYPED[7] + (PICTURE, "")
    ed.expect_rows(frame, typed)
    print("ok: the moved question names its picture %s" % PICTURE)

    ed.give(frame, "AddRow")
    typed.insert(7, BLANK)
    ed.expect_rows(frame, typed)
    type_row(frame, 8)
    typed[7] = TYPED[8] + ("", "")
    ed.expect_rows(frame, saved_rows())

    ed.give(frame, "Save")
    print("ok: «%s» pressed" % ed.COMMANDS["Save"])


def usable(frame, caption):
    """The board's button, once it is showing and can be pressed."""

    def find():
        node = button(frame, caption)
        if pyatspi.STATE_SENSITIVE not in node.getState().getStates():
            raise Mismatch("%s cannot be pressed" % caption)
        if node.queryAction().nActions == 0:
            raise Mismatch("%s has no action yet" % caption)
        return node

    return retry("the button %s usable" % caption, find, 10)


def read_board(process, whole):
    """Reads the board in `process`: the number of questions, question 1 and its answer; with
    `whole`, question 7 too, after judging question 1."""
    frame = retry("the board", lambda: ed.board_of(process))
    print("ok: found the board of process %d through AT-SPI" % process)
    rows = saved_rows()
    expect(frame, COUNT, str(len(rows)), "the number of questions")
    press(button(frame, "1"))
    expect(frame, QUESTION, rows[0][0], "question 1")
    press(button(frame, "ОТВЕТ"))
    expect(frame, ANSWER, rows[0][1], "answer 1")
    if not whole:
        return
    press(button(frame, "1 КОМАНДА"))
    press(usable(frame, "7"))
    expect(frame, QUESTION, rows[6][0], "question 7, moved there from round 2")


def play(editor):
    process = ed.play(editor)
    print("ok: «Играть» started the board, process")
    print(process)


def main():
    step = sys.argv[1]
    if step == "type":
        type_game()
    elif step == "expected":
        sys.stdout.buffer.write(expected_file())
    elif step == "board":
        read_board(int(sys.argv[2]), sys.argv[3:] != ["first"])
    elif step == "play":
        play(int(sys.argv[2]))
    else:
        sys.exit("FAIL: no step %r" % step)


if __name__ == "__main__":
    main()
