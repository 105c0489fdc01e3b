#!/usr/bin/env python3
"""Convert the console-setup VGA fonts into the game's code page 437 glyph tables.

Reads PSF1 console fonts of Debian's console-setup-linux package, finds the
glyph of every code page 437 character 0-255 through the fonts' Unicode
tables, and writes src/platform/font.cpp. Run it from the repository root:

    tools/convert-font.py [FONT_DIR]

FONT_DIR defaults to /usr/share/consolefonts. The output is committed, so the
build needs neither this script nor the package.

Each size has two fonts of the same VGA design. Uni2 comes first, but it draws
the double-line box characters with the single-line glyphs and the triangles
with arrows, and its 8 x 16 font has no dark shade (178) nor half blocks;
FullGreek draws all of those with glyphs of their own and lacks some Latin
letters. A code takes the first font that gives its character a glyph no
other code shares; failing that, the first font that has the character;
failing that, a look-alike from STAND_INS.
"""

import gzip
import pathlib
import subprocess
import sys

SIZES = [
    # (table name, glyph height, fonts in order of preference)
    ("FONT_8X16", 16, ["Uni2-VGA16.psf.gz", "FullGreek-VGA16.psf.gz"]),
    ("FONT_8X8", 8, ["Uni2-VGA8.psf.gz", "FullGreek-VGA8.psf.gz"]),
]

# Code page 437 as the VGA shows it: codes 1-31 and 127 are pictures, not
# control characters. Code 0 shows blank, like the space.
CP437_LOW = (
    "\u0020\u263A\u263B\u2665\u2666\u2663\u2660\u2022"
    "\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B\u263C"
    "\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8"
    "\u2191\u2193\u2192\u2190\u221F\u2194\u25B2\u25BC"
)
DELETE_GLYPH = "\u2302"

# Look-alikes for characters no font of a size has, tried in order.
STAND_INS = {
    0x25BA: [0x25B6],  # black right-pointing pointer: right-pointing triangle
    0x25C4: [0x25C0],  # black left-pointing pointer: left-pointing triangle
    0x20A7: [0x0050],  # peseta sign: P
    0x2310: [0x00AC],  # reversed not sign: not sign
    0x221E: [0x006F],  # infinity: o
    0x2229: [0x006E],  # intersection: n
    0x2261: [0x003D],  # identical to: equals sign
}


def cp437_to_unicode(code):
    if code < 32:
        return ord(CP437_LOW[code])
    if code == 127:
        return ord(DELETE_GLYPH)
    return ord(bytes([code]).decode("cp437"))


def read_psf1(path):
    """Glyph height, glyph bitmaps, and the glyph index of each character."""
    data = gzip.open(path, "rb").read()
    if data[0:2] != b"\x36\x04":
        sys.exit(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    count = 512 if mode & 1 else 256
    if not mode & 2:
        sys.exit(f"{path}: no Unicode table")
    glyphs = [data[4 + i * height: 4 + (i + 1) * height] for i in range(count)]
    table = data[4 + count * height:]
    glyph_of = {}
    index, pos, in_sequence = 0, 0, False
    while index < count and pos + 1 < len(table):
        value = table[pos] | table[pos + 1] << 8
        pos += 2
        if value == 0xFFFF:
            index, in_sequence = index + 1, False
        elif value == 0xFFFE:
            in_sequence = True  # combining sequences are of no use here
        elif not in_sequence:
            glyph_of.setdefault(value, index)
    return height, glyphs, glyph_of


def own_glyph(font, char):
    """Whether the font draws the character with a glyph that no other code
    page 437 character has (the Uni2 fonts stand one glyph in for several)."""
    _, glyphs, glyph_of = font
    glyph = glyphs[glyph_of[char]]
    return all(glyphs[glyph_of[other]] != glyph
               for other in map(cp437_to_unicode, range(256))
               if other != char and other in glyph_of)


def pick(fonts, char):
    """The font to draw the character from: the first with a glyph of its
    own for it, else the first that has it at all."""
    having = [(name, font) for name, font in fonts if char in font[2]]
    own = [(name, font) for name, font in having if own_glyph(font, char)]
    return (own or having or [None])[0]


def convert(font_dir, height, font_names):
    fonts = []
    for name in font_names:
        font = read_psf1(font_dir / name)
        if font[0] != height:
            sys.exit(f"{name}: glyphs are {font[0]} rows, expected {height}")
        fonts.append((name, font))
    rows, borrowed, stand_ins = [], [], []
    for code in range(256):
        char = cp437_to_unicode(code)
        drawn_as, chosen = char, pick(fonts, char)
        for stand_in in STAND_INS.get(char, []) if chosen is None else []:
            chosen = pick(fonts, stand_in)
            if chosen:
                drawn_as = stand_in
                stand_ins.append(f"{code} (U+{char:04X}) as U+{drawn_as:04X} from {chosen[0]}")
                break
        if chosen is None:
            sys.exit(f"no font has CP437 {code} (U+{char:04X}) nor a stand-in")
        name, (_, glyphs, glyph_of) = chosen
        if name != font_names[0] and drawn_as == char:
            borrowed.append(code)
        rows.append((code, char, glyphs[glyph_of[drawn_as]]))
    notes = [f"from {font_names[1]}: {ranges(borrowed)}"]
    notes += [f"stand-in {note}" for note in stand_ins]
    return rows, notes


def ranges(codes):
    """1, 2, 3, 5 as "1-3, 5"."""
    parts, start = [], None
    for i, code in enumerate(codes):
        if start is None:
            start = code
        if i + 1 == len(codes) or codes[i + 1] != code + 1:
            parts.append(str(start) if start == code else f"{start}-{code}")
            start = None
    return ", ".join(parts)


def package_version():
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "console-setup-linux"],
                             capture_output=True, text=True, check=True)
        return out.stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


HEADER = """\
// Code page 437 glyph tables, generated by tools/convert-font.py: do not edit.
//
// Source: the console fonts Uni2-VGA16 and FullGreek-VGA16 (8 x 16) and
// Uni2-VGA8 and FullGreek-VGA8 (8 x 8) of Debian's console-setup-linux
// package, version {version} (source package console-setup, maintained by
// Anton Zinoviev). Each code 0-255 is mapped to its Unicode character and
// the glyph found through the fonts' Unicode tables.
//
// Licence: the package's copyright file states that all console fonts are
// public domain by nature. The VGA 8 x 16 design comes from u_vga16.bdf,
// Copyright (C) 2000, 2001 by Dmitry Bolkhovityanov, under an MIT-style
// permission notice; see docs/font.md.
//
// Codes not taken from the Uni2 font of their size (see the converter for why):
{notes}
"""


def main():
    font_dir = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "/usr/share/consolefonts")
    out = pathlib.Path("src/platform/font.cpp")
    tables, notes = [], []
    for table_name, height, font_names in SIZES:
        rows, size_notes = convert(font_dir, height, font_names)
        notes += [f"//   {table_name}: {note}" for note in size_notes]
        body = [f"const GlyphTable<{height}> {table_name} = {{{{"]
        for code, char, glyph in rows:
            bytes_text = ", ".join(f"0x{b:02X}" for b in glyph)
            body.append(f"    {{{{{bytes_text}}}}},  // {code:3d} U+{char:04X}")
        body.append("}};")
        tables.append("\n".join(body))
    text = HEADER.format(version=package_version(), notes="\n".join(notes))
    text += '\n#include "platform/font.h"\n\n' + "\n\n".join(tables) + "\n"
    out.write_text(text)
    print(f"wrote {out}")
    print("\n".join(notes))


if __name__ == "__main__":
    main()
