#!/usr/bin/python3
"""Writes question files as hosts' editors save them, one folder a file, each folder with the
file as "tur" and what must come of it in "expected" (JSON): the board opens it with `count`
questions, question 1 and its answer as `question` and `answer` (as the strips show them), and
--check names the encoding with `encoding`; or the board refuses it with a message holding
`refusal`.

Usage: editor_files.py FOLDER
"""

import io
import json
import os
import sys
import zipfile

GAME = [
    ("На какой сигнал светофора можно переходить дорогу?", "На зелёный"),
    ("Как в народе называют переход с белыми полосами на дороге?", "«Зебра»"),
    ("Куда надо сначала посмотреть, ступая на проезжую часть?",
     "Налево, а на середине дороги — направо"),
    ("Где идти пешеходу, если тротуара нет?", "По обочине навстречу движению машин"),
]
# What Word writes for them as plain text in DOS 866 or KOI8-R, which have no « » or —.
PLAIN_GAME = [(q.replace("«", '"').replace("»", '"').replace("—", "-"),
             a.replace("«", '"').replace("»", '"').replace("—", "-")) for q, a in GAME]


def lines(pairs, end="\r\n"):
    return "".join(q + end + a + end for q, a in pairs)


def docx():
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types/>')
        z.writestr("_rels/.rels", '<?xml version="1.0"?><Relationships/>')
        z.writestr("word/document.xml",
                   '<w:document><w:body><w:p><w:r><w:t>%s</w:t></w:r></w:p></w:body></w:document>'
                   % GAME[0][0])
    return out.getvalue()


def xlsx():
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types/>')
        z.writestr("_rels/.rels", '<?xml version="1.0"?><Relationships/>')
        z.writestr("xl/workbook.xml", "<workbook/>")
    return out.getvalue()


def odt():
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.text")
        z.writestr("content.xml", "<office:document-content/>")
    return out.getvalue()


def rtf():
    return (r"{\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0 Times New Roman;}}" "\r\n"
            r"\f0 \'c2\'ee\'ef\'f0\'ee\'f1\par" "\r\n}").encode("ascii")


def opens(tur, count, question, answer, encoding):
    return tur, {"count": count, "question": question, "answer": answer, "encoding": encoding}


def refused(tur, refusal):
    return tur, {"refusal": refusal}


def cases():
    q1, a1 = GAME[0]
    game = lines(GAME)
    one_1251_letter = (lines(GAME[:1]).encode("utf-8") + "Где ".encode("utf-8") +
                       "ё".encode("cp1251") + "лка?\r\nНа площади\r\n".encode("utf-8"))
    return {
        "notepad-ansi": opens(game.encode("cp1251"), 4, q1, a1, "Кодировка: Windows-1251"),
        "notepad-utf8": opens(game.encode("utf-8"), 4, q1, a1, "Кодировка: UTF-8: весь текст"),
        "notepad-utf8-bom": opens(b"\xef\xbb\xbf" + game.encode("utf-8"), 4, q1, a1,
                                  "Кодировка: UTF-8 с меткой порядка байтов"),
        "notepad-unicode": opens(b"\xff\xfe" + game.encode("utf-16-le"), 4, q1, a1,
                                 "Кодировка: UTF-16 LE: файл начинается с метки"),
        "notepad-unicode-big-endian": opens(b"\xfe\xff" + game.encode("utf-16-be"), 4, q1, a1,
                                            "Кодировка: UTF-16 BE: файл начинается с метки"),
        "utf16-le-without-bom": opens(game.encode("utf-16-le"), 4, q1, a1,
                                      "Кодировка: UTF-16 LE без метки"),
        "word-plain-text-dos": opens(lines(PLAIN_GAME).encode("cp866"), 4, PLAIN_GAME[0][0],
                                     PLAIN_GAME[0][1], "Кодировка: DOS (866): текст не в UTF-8"),
        "word-plain-text-koi8r": opens(lines(PLAIN_GAME).encode("koi8_r"), 4, PLAIN_GAME[0][0],
                                       PLAIN_GAME[0][1],
                                       "Кодировка: KOI8-R: текст не в UTF-8"),
        "utf8-with-windows1251-pairs-appended": opens(
            lines(GAME[:2]).encode("utf-8") + lines(GAME[2:]).encode("cp1251"), 4, q1, a1,
            "Кодировка: UTF-8, кроме строк 5, 6, 7, 8 в Windows-1251"),
        "a-windows1251-pair-before-utf8-ones": opens(
            lines(GAME[:1]).encode("cp1251") + lines(GAME[1:]).encode("utf-8"), 4, q1, a1,
            "Кодировка: UTF-8, кроме строк 1, 2 в Windows-1251"),
        "utf8-bom-before-windows1251": opens(b"\xef\xbb\xbf" + game.encode("cp1251"), 4, q1, a1,
                                             "метка UTF-8 в начале файла пропущена"),
        "a-tab-inside-a-question": opens(("Вопрос\tс табуляцией\r\n" + a1 + "\r\n").encode("utf-8"),
                                         1, "Вопрос с табуляцией", a1, "Замечаний нет"),
        "notepad-nothing-typed": opens(b"\xef\xbb\xbf", 0, None, None,
                                       "вопросов нет: файл пуст"),
        "word-docx": refused(docx(), "не текстовый файл, а документ Word (.docx)"),
        "excel-xlsx": refused(xlsx(), "не текстовый файл, а таблица Excel (.xlsx)"),
        "libreoffice-odt": refused(odt(), "документ LibreOffice Writer (.odt)"),
        "wordpad-rtf": refused(rtf(), "документ RTF"),
        "excel-csv": refused("".join("%s;%s\r\n" % p for p in GAME).encode("cp1251"),
                             "ячейки в них разделены знаком «;»"),
        "excel-unicode-text": refused(
            b"\xff\xfe" + "".join("%s\t%s\r\n" % p for p in GAME).encode("utf-16-le"),
            "ячейки в них разделены табуляцией"),
        "an-empty-line-at-the-end": refused((game + "\r\n").encode("cp1251"),
                                            "последняя строка файла (9) пустая"),
        "utf8-with-one-windows1251-letter": refused(
            one_1251_letter, "строка 3 записана в двух кодировках"),
        "koi8r-too-short-to-be-sure": refused("Кто?\r\nЯ\r\n".encode("koi8_r"),
                                              "скорее всего, в KOI8-R"),
        "utf16-without-bom-not-only-letters": refused(
            "Łódź?\r\nMiasto 😀\r\n".encode("utf-16-le"), "UTF-16 без метки"),
        "a-picture": refused(b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR" + bytes(range(256)), "картинка"),
    }


def main():
    top = sys.argv[1]
    for name, (tur, expected) in cases().items():
        folder = os.path.join(top, name)
        os.makedirs(folder)
        with open(os.path.join(folder, "tur"), "wb") as f:
            f.write(tur)
        with open(os.path.join(folder, "expected"), "w", encoding="utf-8") as f:
            json.dump(expected, f, ensure_ascii=False)


if __name__ == "__main__":
    main()
