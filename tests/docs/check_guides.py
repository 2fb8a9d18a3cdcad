# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The guides quote the program exactly and print French as French prints it.

Every text a guide quotes as the program's is checked against the program's own strings: the
rules text of data/, the string literals of the sources (the windows, the boxes, the score
line, the web page), the installer's and the menu entry's texts.
- « … » in the text: the program's text, equal to one of its strings or to a whole line of
  one; a no-break space there stands for the program's space before : ; ! ? and next to « ».
- A fenced block ```{.programme}: a whole text of the program, line for line, as it shows it.
Typography, outside code and outside the program's blocks: a no-break space (U+00A0 or
U+202F) before : ; ! ? and inside « », and no typewriter apostrophe or double quote.
Every picture a guide shows is there.

Usage: check_guides.py SOURCE_DIR GUIDE.md...
"""
import html
import pathlib
import re
import sys

NO_BREAK = "\u00a0\u202f"
WILD = "\u0000"  # stands for what the program puts in: a number, a name


# ---- The program's strings ----

def decode_literal(body):
    """The text of a C++ or JavaScript string literal's body: Windows-1252 where it spells
    bytes with \\x, UTF-8 otherwise."""
    out = bytearray()
    cp1252 = False
    i = 0
    raw = body.encode("utf-8")
    while i < len(raw):
        c = raw[i]
        if c == 0x5C and i + 1 < len(raw):  # backslash
            n = chr(raw[i + 1])
            if n == "x":
                m = re.match(rb"[0-9A-Fa-f]{1,2}", raw[i + 2:])
                out.append(int(m.group(), 16))
                cp1252 = True
                i += 2 + len(m.group())
                continue
            out += {"n": b"\n", "t": b"\t", "r": b"\r", "0": b"\0"}.get(n, n.encode())
            i += 2
            continue
        out.append(c)
        i += 1
    return out.decode("cp1252" if cp1252 else "utf-8")


def source_literals(text):
    """The string literals of a C-like source, comments left out; literals that follow one
    another in one expression are joined, with WILD for what stands between them when that is
    code (std::to_string(n), a variable)."""
    pieces = []  # (text, code between it and the previous literal)
    i, between = 0, ""
    while i < len(text):
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = len(text) if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i) + 2
        elif text[i] == "'" and re.match(r"'(\\.|[^\\'\n])'", text[i:]):
            i += len(re.match(r"'(\\.|[^\\'\n])'", text[i:]).group())
        elif text[i] == '"':
            m = re.match(r'"((?:[^"\\\n]|\\.)*)"', text[i:])
            pieces.append((decode_literal(m.group(1)), between))
            between = ""
            i += len(m.group())
        else:
            between += text[i]
            i += 1
    joined, current = [], None
    for piece, code in pieces:
        if current is not None and not code.strip():
            current += piece
        elif current is not None and "+" in code and not re.search(r"[;{}]", code):
            current += WILD + piece
        else:
            if current is not None:
                joined.append(current)
            current = piece
    if current is not None:
        joined.append(current)
    return joined


def program_strings(root):
    strings = [(root / "data/rules.txt").read_bytes().decode("cp1252")]
    for pattern in ("app/*.cpp", "ui/*.cpp", "ui/*.h", "game/*.cpp", "game/*.h",
                    "app/web/*.js", "app/web/*.in"):
        for file in sorted(root.glob(pattern)):
            text = file.read_text(encoding="utf-8")
            strings += source_literals(text)
            if file.suffix == ".in":  # the page's own texts, between its tags
                strings += [html.unescape(t) for t in re.findall(r">([^<>\n]*\w[^<>\n]*)<", text)]
    for file in (root / "scripts/windows/brivane.wxs", root / "app/web/manifest.webmanifest"):
        strings += [html.unescape(v) for v in re.findall(r'"([^"\n]*)"', file.read_text("utf-8"))]
    for file in root.glob("app/*.desktop"):
        strings += re.findall(r"^(?:Name|GenericName|Comment)(?:\[\w+\])?=(.*)$",
                              file.read_text("utf-8"), re.M)
    # A button's "&" marks its access key: the box shows the letter underlined.
    strings += [re.sub(r"&(?=\w)", "", s) for s in strings if "&" in s]
    return strings


def as_pattern(text):
    text = text.replace("\r\n", "\n").replace("\r", "\n")
    pattern = re.escape(text)
    pattern = pattern.replace(re.escape(WILD), ".+?").replace("%d", "-?[0-9]+")
    return re.sub(r"%s|%[0-9]", ".+", pattern)


def shown_lines(text):
    """A text as a block of lines shows it: without the spaces that end its lines, nor the
    line breaks that end it."""
    text = text.replace("\r\n", "\n").replace("\r", "\n")
    return "\n".join(line.rstrip() for line in text.split("\n")).strip("\n")


def quotable(strings):
    """Patterns of what may be quoted: each string as a block of lines; each string whole, or
    one of its lines, inline."""
    blocks, inline = [], []
    for s in strings:
        s = s.replace("\r\n", "\n").replace("\r", "\n")
        if len(re.findall(r"[^\W\d_]", re.sub(r"%[sd0-9]", "", s))) < 2:
            continue  # a format alone ("%s"), a mark: it would take any quote
        blocks.append(re.compile(as_pattern(shown_lines(s)), re.S))
        # (Inline, the spaces that begin or end a text are not seen.)
        inline.append(re.compile(as_pattern(s.strip()), re.S))
        if "\n" in s:
            inline += [re.compile(as_pattern(line.strip())) for line in s.split("\n")
                       if line.strip()]
    return blocks, inline


# ---- The guides ----

INLINE_CODE = re.compile(r"`[^`]*`|\]\([^)]*\)|<!--.*?-->|https?://\S+", re.S)


def parts(guide):
    """The guide as (kind, first line number, text): "prose", "code" or "programme"."""
    lines = guide.split("\n")
    result, prose, start = [], [], 1
    i = 0

    def flush(next_line):
        nonlocal prose, start
        if prose:
            result.append(("prose", start, "\n".join(prose)))
        prose, start = [], next_line

    previous_blank = True
    while i < len(lines):
        line = lines[i]
        fence = re.match(r"^\s*```(.*)$", line)
        if fence:
            flush(i + 1)
            end = next(j for j in range(i + 1, len(lines)) if lines[j].strip().startswith("```"))
            kind = "programme" if ".programme" in fence.group(1) else "code"
            result.append((kind, i + 2, "\n".join(lines[i + 1:end])))
            i = end + 1
            start = i + 1
            previous_blank = False
            continue
        if previous_blank and line.startswith("    ") and not re.match(r"\s*([-*!]|\d+\.)", line):
            flush(i + 1)
            while i < len(lines) and (lines[i].startswith("    ") or not lines[i].strip()):
                i += 1
            start = i + 1
            previous_blank = True
            continue
        if re.match(r"^\|[-|: ]+\|$", line):  # a table's rule
            line = ""
        if not prose:
            start = i + 1
        prose.append(line)
        previous_blank = not line.strip()
        i += 1
    flush(len(lines))
    return result


def blank_out(text):
    """The prose with its code, link targets, comments and addresses made blanks, keeping
    every other character where it was."""
    return INLINE_CODE.sub(lambda m: re.sub(r"[^\n]", " ", m.group()), text)


def check_guide(path, blocks, inline):
    faults = []
    text = path.read_text(encoding="utf-8")

    def fault(start, offset, prose, message):
        faults.append(f"{path.name}:{start + prose.count(chr(10), 0, offset)}: {message}")

    for kind, start, body in parts(text):
        if kind == "programme":
            shown = shown_lines(body)
            if not any(p.fullmatch(shown) for p in blocks):
                faults.append(f"{path.name}:{start}: not a text of the program:\n{shown}")
            continue
        if kind == "code":
            continue
        prose = blank_out(body)
        quotes = list(re.finditer(r"«(.*?)»", prose, re.S))
        for q in quotes:
            inner = q.group(1)
            if not (inner[:1] in NO_BREAK and inner[-1:] in NO_BREAK):
                fault(start, q.start(), prose, f"no no-break space inside « »: «{inner}»")
            quoted = re.sub(r"\s*\n\s*", " ", inner.strip(" " + NO_BREAK))
            quoted = re.sub(f"[{NO_BREAK}]", " ", quoted)
            if not any(p.fullmatch(quoted) for p in inline):
                fault(start, q.start(), prose, f"not a text of the program: « {quoted} »")
        # The typography of the guide's own text, the program's quotes aside.
        own = re.sub(r"«(.)(.*?)(.)»", lambda m: "«" + m.group(1) + "x" * len(m.group(2)) +
                     m.group(3) + "»", prose, flags=re.S)
        for m in re.finditer(r"(.)([:;!?»])", own, re.S):
            before, mark = m.groups()
            if mark == "!" and own.startswith("[", m.end()):
                continue  # a picture
            if before not in NO_BREAK:
                fault(start, m.start(2), prose, f"no no-break space before '{mark}': "
                      f"...{prose[max(0, m.start() - 20):m.end()]!r}")
        for m in re.finditer(r"«(.)", own, re.S):
            if m.group(1) not in NO_BREAK:
                fault(start, m.start(), prose, "no no-break space after '«'")
        for m in re.finditer(r"['\"]", own):
            fault(start, m.start(), prose, f"typewriter {m.group()!r} (French prints ’ and « »): "
                  f"...{prose[max(0, m.start() - 20):m.end() + 10]!r}")
        for m in re.finditer(r"!\[[^\]]*\]\(([^)\s]+)", body):
            if not (path.parent / m.group(1)).is_file():
                fault(start, m.start(), body, f"no picture {m.group(1)}")
    return faults


def main():
    root = pathlib.Path(sys.argv[1])
    blocks, inline = quotable(program_strings(root))
    faults = []
    for guide in sys.argv[2:]:
        faults += check_guide(pathlib.Path(guide), blocks, inline)
    for f in faults:
        print("FAIL:", f)
    print(f"{len(sys.argv) - 2} guides, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
