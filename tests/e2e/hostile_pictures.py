#!/usr/bin/python3
"""Writes the hostile and heavy pictures a question file may name, each made by the real tools
(ImageMagick, libjpeg-turbo's cjpeg) or written as SVG text, into a folder:

  hostile_pictures.py make FOLDER [NAME...]
                                    writes the pictures named (all by default) into FOLDER and
                                    prints their rows of the table, one
                                    picture a line: "<name>\t<file>\t<check>\t<words>", where
                                    <check> is what --check must say of it: "finding" (the
                                    picture is refused, in a finding that holds <words>),
                                    "verdict" (a heavy picture that may be shown or refused, but
                                    never hangs the check) or "grown" (see growing below)
  hostile_pictures.py table         prints the table alone
  hostile_pictures.py names         prints the pictures' names, separated by semicolons (a
                                    CMake list)

The pictures, each as large as the fault it stands for needs and no larger:
  convolve      an SVG whose filter is a convolution matrix of order 21 (1 KB)
  use_chain     an SVG of 2000 <use> each drawing the one before (72 KB)
  masks         an SVG of 1000 masks each masked by the one before (82 KB)
  turbulence    an SVG whose turbulence has 10^8 octaves (250 B)
  letters       an SVG of four texts of 1.7 million letters, each placed by an x of its own:
                laid out letter by letter, more memory than a picture child may have (20 MB)
  progressive   a progressive JPEG of 8000 x 8000 in 2080 scans
  url_repeat    an SVG with "url(" written 100000 times
  data_bomb     an SVG holding, as data:, a JPEG that claims 30000 x 30000 pixels (1 KB)
  utf16         an SVG in UTF-16 whose image is the file beside it
  css_import    an SVG whose style imports the file beside it, "@import" written "@\\69mport"
  css_url       an SVG whose fill is the file beside it, "url(" written "\\75rl("
  heavy_png     a PNG of 8000 x 8000 (the test names it on all 200 lines)
  growing       a PNG of one green, for a test to write in two halves ("grown" later)
  frames        an animated WebP of 300 frames of 1000 x 1000, by turns red and blue (img2webp):
                300 million pixels to decode, of which one picture's 64 million are played
Beside them lie beside.png, beside.css and beside.svg, real files that a picture reaching out of
itself would read.
"""

import base64
import concurrent.futures
import os
import struct
import subprocess
import sys

SVG_NS = 'xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"'

# The findings' words: a picture whose decoding crashed or ran out of time, one that reaches
# out of itself, one too large.
FAILED = "не удалось показать картинку"
EXTERNAL = "ссылается на другой файл"
# name, file, what --check says of it, the words of its finding
TABLE = [
    ("convolve", "convolve.svg", "finding", FAILED),
    ("use_chain", "use_chain.svg", "finding", FAILED),
    ("masks", "masks.svg", "finding", FAILED),
    ("turbulence", "turbulence.svg", "finding", FAILED),
    ("letters", "letters.svg", "finding", FAILED),
    ("progressive", "progressive.jpg", "verdict", ""),
    ("url_repeat", "url_repeat.svg", "finding", EXTERNAL),
    ("data_bomb", "data_bomb.svg", "finding", "30000 × 30000"),
    ("utf16", "utf16.svg", "finding", EXTERNAL),
    ("css_import", "css_import.svg", "finding", EXTERNAL),
    ("css_url", "css_url.svg", "finding", EXTERNAL),
    ("heavy_png", "heavy_png.png", "verdict", ""),
    ("growing", "growing.png", "grown", "повреждена"),
    ("frames", "frames.webp", "verdict", ""),
]

PROGRESSIVE_SIDE = 8000
# Each AC coefficient of each component in its own scans, sent first 10 bits short and then
# refined a bit at a time: 3 x 63 x 11 scans, and the one scan of the DC coefficients.
REFINEMENTS = 10
# cjpeg takes at most 100 scans from a script: the AC scans are written by several runs over
# the same picture, a DC scan and up to 99 AC scans each, and put together in one file.
SCANS_PER_RUN = 99


def write(path, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as f:
        f.write(data)


def svg(width, height, body):
    return '<svg %s width="%d" height="%d">%s</svg>\n' % (SVG_NS, width, height, body)


def convolve():
    kernel = " ".join(["1"] * 21 * 21)
    return svg(200, 200, '<filter id="f"><feConvolveMatrix order="21" kernelMatrix="%s"/>'
               '</filter><rect width="200" height="200" fill="red" filter="url(#f)"/>' % kernel)


def use_chain():
    uses = "".join('<use id="u%d" xlink:href="#u%d"/>\n' % (n, n - 1) for n in range(1, 2001))
    return svg(100, 100, '<defs><rect id="u0" width="10" height="10"/>\n%s</defs>'
               '<use xlink:href="#u2000"/>' % uses)


def masks():
    chain = '<mask id="m0"><rect width="100" height="100" fill="white"/></mask>\n' + "".join(
        '<mask id="m%d"><rect width="100" height="100" fill="white" mask="url(#m%d)"/></mask>\n'
        % (n, n - 1) for n in range(1, 1000))
    return svg(100, 100, '<defs>%s</defs><rect width="100" height="100" mask="url(#m999)"/>'
               % chain)


def turbulence():
    return svg(400, 400, '<filter id="t"><feTurbulence baseFrequency="0.01" '
               'numOctaves="100000000"/></filter><rect width="400" height="400" '
               'filter="url(#t)"/>')


def letters():
    # Each attribute stays below the XML reader's own limit on an attribute's length (10 MB).
    n = 1700000
    return svg(10, 10, '<text y="5" font-size="5" x="%s">%s</text>' % ("0 " * n, "W" * n) * 4)


def url_repeat():
    return svg(100, 100, '<rect width="100" height="100" fill="blue"/><desc>%s</desc>'
               % ("url(" * 100000))


def run(command, **kwargs):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, **kwargs).stdout


def segments(jpeg):
    """The JPEG's parts in order: (marker, bytes of the whole part), a scan's entropy-coded
    data kept with its SOS."""
    assert jpeg[:2] == b"\xff\xd8"
    parts, at = [(0xD8, jpeg[:2])], 2
    while at < len(jpeg):
        marker = jpeg[at + 1]
        if marker == 0xD9:
            parts.append((marker, jpeg[at:at + 2]))
            break
        end = at + 2 + struct.unpack(">H", jpeg[at + 2:at + 4])[0]
        if marker == 0xDA:
            # The data runs to the next marker: 0xff followed by neither 0x00 nor a restart.
            while not (jpeg[end] == 0xFF and jpeg[end + 1] not in (0x00, *range(0xD0, 0xD8))):
                end += 1
        parts.append((marker, jpeg[at:end]))
        at = end
    return parts


def scans(parts):
    """The scans of a JPEG, each with the tables written just before it."""
    found, tables = [], b""
    for marker, data in parts:
        if marker == 0xC4:
            tables += data
        elif marker == 0xDA:
            found.append(tables + data)
            tables = b""
    return found


def progressive(folder):
    side = PROGRESSIVE_SIDE
    # A smooth picture: a red-to-blue gradient, written as a PPM row by row.
    ppm = os.path.join(folder, "progressive.ppm")
    with open(ppm, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (side, side))
        for y in range(side):
            red = 255 * (side - 1 - y) // (side - 1)
            f.write(bytes((red, (7 * y) & 255, 255 - red)) * side)
    bands = [(c, k) for c in range(3) for k in range(1, 64)]
    per_run = SCANS_PER_RUN // (REFINEMENTS + 1)
    runs = [bands[n:n + per_run] for n in range(0, len(bands), per_run)]

    def encode(number, run_bands):
        lines = ["0,1,2: 0-0, 0, 0;"]
        for c, k in run_bands:
            lines.append("%d: %d-%d, 0, %d;" % (c, k, k, REFINEMENTS))
            lines += ["%d: %d-%d, %d, %d;" % (c, k, k, a, a - 1)
                      for a in range(REFINEMENTS, 0, -1)]
        script = os.path.join(folder, "scans-%d.txt" % number)
        write(script, "\n".join(lines) + "\n")
        jpeg = run(["cjpeg", "-quality", "90", "-sample", "1x1", "-scans", script, ppm])
        os.remove(script)
        return jpeg

    # Two runs at a time: the machines the tests run on may have two cores.
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        jpegs = list(pool.map(encode, range(len(runs)), runs))
    os.remove(ppm)
    # The first run whole but its end, then every other run's AC scans, then the end.
    first = segments(jpegs[0])
    whole = b"".join(data for marker, data in first[:-1])
    for jpeg in jpegs[1:]:
        whole += b"".join(scans(segments(jpeg))[1:])
    return whole + b"\xff\xd9"


def data_bomb(folder):
    # A real JPEG of 16 x 16 from cjpeg, its frame then made to claim 30000 x 30000: a decoder
    # that believes the frame allocates 2.7 GB and fills what the data leaves out.
    ppm = os.path.join(folder, "small.ppm")
    run(["convert", "-size", "16x16", "xc:#808080", "ppm:" + ppm])
    jpeg = bytearray(run(["cjpeg", "-quality", "50", ppm]))
    os.remove(ppm)
    frame = next(at for at in range(len(jpeg) - 1) if jpeg[at] == 0xFF and jpeg[at + 1] == 0xC0)
    jpeg[frame + 5:frame + 9] = struct.pack(">HH", 30000, 30000)
    encoded = base64.b64encode(bytes(jpeg)).decode("ascii")
    return svg(300, 300, '<image width="300" height="300" xlink:href="data:image/jpeg;base64,%s"/>'
               % encoded)


def besides(folder):
    run(["convert", "-size", "40x40", "xc:#ff00ff", os.path.join(folder, "beside.png")])
    write(os.path.join(folder, "beside.css"), "rect { fill: #ff00ff }\n")
    write(os.path.join(folder, "beside.svg"), svg(10, 10, '<pattern id="p" width="10" '
          'height="10"><rect width="10" height="10" fill="#ff00ff"/></pattern>'))


def utf16():
    text = ('<?xml version="1.0" encoding="UTF-16"?>\n' +
            svg(100, 100, '<image width="100" height="100" xlink:href="beside.png"/>'))
    return text.encode("utf-16")


def css_import():
    return svg(100, 100, '<style>@\\69mport url(beside.css);</style>'
               '<rect width="100" height="100"/>')


def css_url():
    return svg(100, 100, '<style>rect { fill: \\75rl(beside.svg#p) }</style>'
               '<rect width="100" height="100"/>')


def heavy_png(folder):
    path = os.path.join(folder, "heavy_png.png")
    run(["convert", "-size", "8000x8000", "-depth", "8", "gradient:red-blue",
         "-define", "png:compression-level=1", path])


def growing(folder):
    run(["convert", "-size", "400x200", "xc:#00ff00", "-define", "png:compression-level=0",
         os.path.join(folder, "growing.png")])


def frames(folder):
    colours = []
    for colour in ("red", "blue"):
        path = os.path.join(folder, "frame-%s.png" % colour)
        run(["convert", "-size", "1000x1000", "xc:" + colour, path])
        colours.append(path)
    run(["img2webp", "-loop", "0", "-lossless", "-d", "100"] + colours * 150 +
        ["-o", os.path.join(folder, "frames.webp")], stderr=subprocess.DEVNULL)
    for path in colours:
        os.remove(path)


def make(folder, rows):
    os.makedirs(folder, exist_ok=True)
    besides(folder)
    texts = {"convolve": convolve, "use_chain": use_chain, "masks": masks,
             "turbulence": turbulence, "letters": letters, "url_repeat": url_repeat, "utf16": utf16,
             "css_import": css_import, "css_url": css_url}
    made = {"progressive": progressive, "data_bomb": data_bomb}
    drawn = {"heavy_png": heavy_png, "growing": growing, "frames": frames}
    for name, file, _, _ in rows:
        path = os.path.join(folder, file)
        if name in texts:
            write(path, texts[name]())
        elif name in made:
            write(path, made[name](folder))
        else:
            drawn[name](folder)


def main():
    command, args = (sys.argv[1], sys.argv[2:]) if len(sys.argv) > 1 else ("", [])
    if command == "names" and not args:
        print(";".join(row[0] for row in TABLE))
        return
    rows = TABLE
    if command == "make" and args:
        rows = [row for row in TABLE if not args[1:] or row[0] in args[1:]]
        unknown = set(args[1:]) - {row[0] for row in TABLE}
        if unknown:
            sys.exit("no picture named %s" % ", ".join(sorted(unknown)))
        make(args[0], rows)
    elif command != "table" or args:
        sys.exit(__doc__)
    for row in rows:
        print("\t".join(row))


if __name__ == "__main__":
    main()
