#!/usr/bin/env python3
"""Makes the question files LibreOffice itself writes, headless, once per test run.

Writer saves a game of four questions as text in its encodings and as a web page; Calc saves
the same game as a spreadsheet in each CSV separator and encoding, with and without a row of
headings, with a column of numbers, and with line breaks inside cells (Alt+Enter), and as a web
page. Usage: make_office_files.py OUT_DIR. The files land in OUT_DIR/writer and
OUT_DIR/calc/<separator>-<encoding>/; LibreOffice gets a profile of its own in OUT_DIR.
"""
import os
import pathlib
import shutil
import subprocess
import sys
from xml.sax.saxutils import escape

GAME = [
    ("Что означает красный сигнал светофора?", "Стоять"),
    ("Как называется переход, обозначенный полосами?", "Зебра"),
    ("Кто регулирует движение на перекрёстке?", "Регулировщик"),
    ("Где переходить дорогу, если перехода нет?", "Там, где дорога видна в обе стороны"),
]

NS = (
    'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"'
)

# Calc's CSV filter takes the separator, the quote and the encoding as numbers: the
# character's code, and LibreOffice's own number of the encoding.
SEPARATORS = {"comma": 44, "semicolon": 59, "tab": 9}
CALC_ENCODINGS = {"utf8": 76, "windows1251": 34, "utf16": 65535}
# Writer's text filter names the encoding and the line end.
WRITER_ENCODINGS = {"utf8": "UTF8,LF", "windows1251": "MS_1251,CRLF", "utf16": "UNICODE,CRLF"}


def cell(paragraphs, number=None):
    if number is not None:
        return (f'<table:table-cell office:value-type="float" office:value="{number}">'
                f"<text:p>{number}</text:p></table:table-cell>")
    body = "".join(f"<text:p>{escape(p)}</text:p>" for p in paragraphs)
    return f'<table:table-cell office:value-type="string">{body}</table:table-cell>'


def sheet(rows):
    body = "".join("<table:table-row>" + "".join(rows_cells) + "</table:table-row>"
                   for rows_cells in rows)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<office:document {NS} office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
            '<office:body><office:spreadsheet><table:table table:name="Вопросы">'
            f"{body}</table:table></office:spreadsheet></office:body></office:document>\n")


def sheets():
    plain = [[cell([q]), cell([a])] for q, a in GAME]
    headings = [[cell(["Вопрос"]), cell(["Ответ"])]] + plain
    numbers = [[cell(["№"]), cell(["Вопрос"]), cell(["Ответ"])]] + [
        [cell(None, n + 1), cell([q]), cell([a])] for n, (q, a) in enumerate(GAME)]
    breaks = [[cell(q.split(" ", 2)[:2] + [q.split(" ", 2)[2]] if n == 0 else [q]), cell([a])]
              for n, (q, a) in enumerate(GAME)]
    return {"plain": sheet(plain), "headings": sheet(headings), "numbers": sheet(numbers),
            "breaks": sheet(breaks)}


def document():
    body = "".join(f"<text:p>{escape(line)}</text:p>" for pair in GAME for line in pair)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<office:document {NS} office:mimetype="application/vnd.oasis.opendocument.text">'
            f"<office:body><office:text>{body}</office:text></office:body></office:document>\n")


def convert(out, profile, target, folder, sources):
    folder.mkdir(parents=True, exist_ok=True)
    subprocess.run(
        ["soffice", f"-env:UserInstallation=file://{profile}", "--headless", "--norestore",
         "--convert-to", target, "--outdir", str(folder)] + [str(s) for s in sources],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    for source in sources:
        made = folder / (source.stem + "." + target.split(":")[0])
        if not made.is_file():
            sys.exit(f"LibreOffice made no {made}")


def main():
    out = pathlib.Path(sys.argv[1]).resolve()
    shutil.rmtree(out, ignore_errors=True)
    sources = out / "sources"
    sources.mkdir(parents=True)
    profile = out / "profile"
    os.environ.setdefault("HOME", str(out))

    tables = []
    for name, xml in sheets().items():
        path = sources / f"{name}.fods"
        path.write_text(xml, encoding="utf-8")
        tables.append(path)
    game = sources / "game.fodt"
    game.write_text(document(), encoding="utf-8")

    for encoding, options in WRITER_ENCODINGS.items():
        convert(out, profile, f"txt:Text (encoded):{options}", out / "writer" / encoding, [game])
    convert(out, profile, "html:HTML (StarWriter)", out / "writer", [game])
    for separator, code in SEPARATORS.items():
        for encoding, number in CALC_ENCODINGS.items():
            convert(out, profile, f"csv:Text - txt - csv (StarCalc):{code},34,{number}",
                    out / "calc" / f"{separator}-{encoding}", tables)
    convert(out, profile, "html:HTML (StarCalc)", out / "calc", [sources / "headings.fods"])
    # A comma table saved under a text file's name, as a host renames it.
    shutil.copy(out / "calc" / "comma-utf8" / "plain.csv", out / "calc" / "comma-utf8" / "tur.txt")
    shutil.rmtree(profile, ignore_errors=True)
    print(f"LibreOffice files in {out}")


if __name__ == "__main__":
    main()
