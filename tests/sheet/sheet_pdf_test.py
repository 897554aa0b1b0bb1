#!/usr/bin/python3
"""The drill sheet as a teacher gets it from the command line, read back with Poppler's tools.

Usage: sheet_pdf_test.py PROGRAM

Each problem page is read word by word with its place on the page (pdftotext -bbox): a cell is
found by its number "(k)", and the words in it are the figure's two known values, its "χ" and
the answer blank. The answer page is read as text. For every problem, the two known values and
the answer must be the three sides of a right triangle.
"""
import math
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PROGRAM = sys.argv[1]
PER_PAGE = 12
failures = []
# Cases that this machine cannot set up: the whole test then ends as skipped (77), not passed.
skipped = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)
    return condition


def run(*arguments):
    return subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, timeout=120)


def tool(*command):
    return subprocess.run(command, capture_output=True, text=True, check=True).stdout


def value_of(text):
    """A length as the sheet writes it: 12, √65, 5√2."""
    match = re.fullmatch(r"(\d*)√(\d+)|(\d+)", text)
    if not match:
        return None
    if match.group(3):
        return float(match.group(3))
    return (float(match.group(1)) if match.group(1) else 1.0) * math.sqrt(float(match.group(2)))


def pages_of_words(pdf):
    html = tool("pdftotext", "-bbox", pdf, "-")
    html = re.sub(r"<!DOCTYPE[^>]*>", "", html).replace('xmlns="http://www.w3.org/1999/xhtml"', "")
    root = ET.fromstring(html)
    pages = []
    for page in root.iter("page"):
        words = [(w.text or "", float(w.get("xMin")), float(w.get("yMin")), float(w.get("xMax")), float(w.get("yMax")))
                 for w in page.iter("word")]
        pages.append(joined(words))
    return pages


def joined(words):
    """Words that touch on one line read as one, as a reader sees them: pdftotext may split a
    root where its sign is drawn at another height than the digits. The sign stands a little
    apart from the digits around it, the more so the larger the figure."""
    lines = []
    for word in sorted(words, key=lambda w: w[2]):
        if lines and word[2] - lines[-1][-1][2] < 4:
            lines[-1].append(word)
        else:
            lines.append([word])
    words = [word for line in lines for word in sorted(line, key=lambda w: w[1])]
    out = []
    for word in words:
        if out:
            last = out[-1]
            height = max(word[4] - word[2], last[4] - last[2])
            gap = 0.3 * height if "√" in (word[0][:1], last[0][-1:]) else 1.5
            if abs(word[2] - last[2]) < 4 and last[1] < word[1] and word[1] - last[3] < gap:
                out.pop()
                word = (last[0] + word[0], last[1], min(last[2], word[2]), word[3], max(last[4], word[4]))
        out.append(word)
    return [(text, x, y) for text, x, y, _, _ in out]


# A cell's size in points for each number of problems to a page: 60 or 90 mm wide, 58.5 or 78
# mm tall, its number at its top-left; a key page with the working has six, 90 by 83 mm.
CELLS = {12: (170, 165), 9: (170, 221), 6: (255, 221), "working": (255, 235)}
WORKING_PER_PAGE = 6


def figures_on(words, per_page=PER_PAGE):
    """{number: [(text, dx, dy), ...]} for each numbered cell of a problem page."""
    width, height = CELLS[per_page]
    markers = {}
    for text, x, y in words:
        match = re.fullmatch(r"\((\d+)\)", text)
        if match:
            markers[int(match.group(1))] = (x, y)
    cells = {}
    for number, (mx, my) in markers.items():
        inside = []
        for text, x, y in words:
            if mx - 6 <= x < mx + width - 6 and my - 6 <= y < my + height - 7 and (x, y) != (mx, my):
                inside.append((text, round(x - mx, 1), round(y - my, 1)))
        cells[number] = inside
    return cells


def working_cell(inside):
    """A cell of the key with the working: the figure's labels, and the lines of the working
    under the figure, each read left to right with its words a blank apart. The working starts
    at the first line that names χ²."""
    rows = []
    for word in sorted(inside, key=lambda w: w[2]):
        if rows and abs(word[2] - rows[-1][-1][2]) < 4:
            rows[-1].append(word)
        else:
            rows.append([word])
    lines = [" ".join(w[0] for w in sorted(row, key=lambda w: w[1])) for row in rows]
    start = next((i for i, line in enumerate(lines) if line.startswith("χ²")), len(lines))
    return [w for line in lines[:start] for w in line.split(" ")], lines[start:]


def answers_on(pdf, page):
    text = tool("pdftotext", "-f", str(page), "-l", str(page), "-layout", pdf, "-")
    return {int(n): a for n, a in re.findall(r"\((\d+)\)\s*χ=(\S+)", text)}


def kind_of(values, answer):
    """What the pupil is asked for, from the three sides: a 30-60-90 triangle is special."""
    a, b, c = sorted(values + [answer])
    if math.isclose(c, 2 * a, rel_tol=1e-9) and math.isclose(b, a * math.sqrt(3), rel_tol=1e-9):
        return "special"
    return "hypotenuse" if math.isclose(answer, c, rel_tol=1e-12) else "leg"


ANGLES = ("30°", "60°")


def read_cell(inside, label):
    """The figure's χ and two values, the blank, and on a key the answer written in the blank."""
    blanks = [w for w in inside if w[0] == "χ＝"]
    if not check(len(blanks) == 1, f"{label}: one answer blank: {inside}"):
        return None
    blank = blanks[0]
    written = [w for w in inside if w is not blank and abs(w[2] - blank[2]) < 3 and w[1] > blank[1]]
    # A 30-60-90 triangle's angles, marked inside the figure.
    angles = sorted(w[0] for w in inside if w[0] in ANGLES)
    labels = [w for w in inside if w is not blank and w not in written and w[0] not in ANGLES]
    markers = [w for w in labels if w[0] == "χ"]
    values = [value_of(w[0]) for w in labels if w[0] != "χ"]
    check(len(markers) == 1 and len(values) == 2 and None not in values, f"{label}: χ and two values: {labels}")
    # pdftotext may cut a written root into its digits and its sign: read them left to right.
    return {"labels": tuple(sorted(labels)), "values": values, "angles": angles,
            "written": "".join(w[0] for w in sorted(written, key=lambda w: w[1])) or None, "writings": len(written)}


def page_plan(count, key, per_page, versions):
    """Where each version's pages stand: every student's sheet first, then every key in the same
    order (or the one table of them all). [(problem pages, key pages)] by version, as 0-based
    page indices, and the table's pages."""
    problem_pages = (count + per_page - 1) // per_page
    key_pages = {"sheet": problem_pages, "list": 1, "working": -(-count // WORKING_PER_PAGE), "table": 0, None: 0}[key]
    keys_from = versions * problem_pages
    plan = [(list(range(v * problem_pages, (v + 1) * problem_pages)),
             list(range(keys_from + v * key_pages, keys_from + (v + 1) * key_pages))) for v in range(versions)]
    table = list(range(keys_from, keys_from + table_pages(count, versions))) if key == "table" else []
    return plan, table


def table_pages(count, versions):
    """Twelve problems across, forty rows to a page, a band of columns after another, each its
    heading row, a blank row between bands; a page holds whole versions."""
    bands = -(-count // 12)
    fitting = (40 - (bands - 1)) // bands - 1
    return -(-versions // fitting)


def marked(text, number, of):
    """The page says 「number / of」, or nothing of the kind when its sheet or key is one page."""
    if of == 1:
        return not re.search(r"\b\d+\s*/\s*\d+\b", text)
    return bool(re.search(rf"\b{number}\s*/\s*{of}\b", text))


def verify_sheet(pdf, count, title, key="sheet", per_page=PER_PAGE, versions=1, seed=None, kinds=None):
    """Every page of every version: headings, numbers, figures, keys; returns each version's
    problems as {number: (labels, answer)}."""
    label = f"sheet of {count}, {per_page} to a page, key {key}, {versions} versions ({os.path.basename(pdf)})"
    plan, table = page_plan(count, key, per_page, versions)
    problem_pages = len(plan[0][0])
    total = sum(len(a) + len(b) for a, b in plan) + len(table)
    info = tool("pdfinfo", pdf)
    check(re.search(rf"^Pages:\s+{total}$", info, re.M), f"{label}: {total} pages, pdfinfo says {info}")
    check(re.search(r"^Page size:\s+595(\.\d+)? x 84[12](\.\d+)? pts \(A4\)", info, re.M), f"{label}: A4 pages")

    fonts = tool("pdffonts", pdf).splitlines()[2:]
    check(fonts and all(line.split()[-5] == "yes" for line in fonts), f"{label}: every font embedded: {fonts}")
    check(any("Gothic" in line or "CJK" in line for line in fonts), f"{label}: a Japanese gothic face: {fonts}")
    images = tool("pdfimages", "-list", pdf).splitlines()[2:]
    check(not images, f"{label}: no raster image: {images}")

    words = pages_of_words(pdf)
    texts = [tool("pdftotext", "-f", str(p + 1), "-l", str(p + 1), "-layout", pdf, "-") for p in range(len(words))]
    if len(texts) != total:
        return []
    heading_of = lambda page: "".join(t for t, _, y in words[page] if y < 80).replace(" ", "")
    plain_title = title.replace(" ", "").replace("\n", "")
    numbers = []
    for version, (questions, keys) in enumerate(plan):
        vlabel = f"{label}, version {version + 1}"
        first = re.search(r"No\. (\d+)", texts[questions[0]])
        number = first.group(1) if first else None
        numbers.append(number)
        for i, page in enumerate(questions):
            check(marked(texts[page], i + 1, len(questions)), f"{vlabel}: problem page {page + 1} marked {i + 1} of {len(questions)}")
            found = re.search(r"No\. (\d+)", texts[page])
            check(found and found.group(1) == number, f"{vlabel}: page {page + 1} carries the version's number")
            check(heading_of(page) == plain_title, f"{vlabel}: page {page + 1} headed {heading_of(page)!r}")
            check("解答" not in texts[page], f"{vlabel}: no key on problem page {page + 1}")
        for i, page in enumerate(keys):
            check(marked(texts[page], i + 1, len(keys)), f"{vlabel}: key page {page + 1} marked {i + 1} of {len(keys)}")
            check(heading_of(page) == f"{plain_title}No.{number}の解答", f"{vlabel}: key page {page + 1} headed {heading_of(page)!r}")
        if seed is not None and number:
            check(int(number) == seed + version, f"{vlabel}: its number is {seed + version}, reads {number}")
    check(len(set(numbers)) == versions, f"{label}: every version its own number: {numbers}")
    table_answers = read_table(pdf, table, count, title, numbers, label) if table else {}

    made = []
    for version, (questions, keys) in enumerate(plan):
        vlabel = f"{label}, version {version + 1}"
        cells = {}
        for page in questions:
            check("次の直角三角形で、χ の値を求めなさい。" in texts[page], f"{vlabel}: the task")
            check("名前" in texts[page] and "組" in texts[page] and "番" in texts[page], f"{vlabel}: the line for class and name")
            cells.update(figures_on(words[page], per_page))
        check(sorted(cells) == list(range(1, count + 1)), f"{vlabel}: problems numbered 1 to {count}: {sorted(cells)}")
        problems = {n: read_cell(inside, f"{vlabel}: problem {n}") for n, inside in cells.items()}
        check(all(p and p["writings"] == 0 for p in problems.values()), f"{vlabel}: no answer on the problem pages")

        answers = {}
        if key == "sheet":
            keyed = {}
            for page in keys:
                keyed.update(figures_on(words[page], per_page))
            check(sorted(keyed) == sorted(cells), f"{vlabel}: the key repeats problems 1 to {count}: {sorted(keyed)}")
            for n, inside in keyed.items():
                read = read_cell(inside, f"{vlabel}: key {n}")
                if read and problems.get(n):
                    check(read["labels"] == problems[n]["labels"], f"{vlabel}: key {n} shows the figure of problem {n}")
                    check(read["angles"] == problems[n]["angles"], f"{vlabel}: key {n} marks the angles of problem {n}")
                    answers[n] = read["written"]
        elif key == "working":
            keyed = {}
            for page in keys:
                keyed.update(figures_on(words[page], "working"))
            check(sorted(keyed) == sorted(cells), f"{vlabel}: the key with the working has problems 1 to {count}: {sorted(keyed)}")
            for n, inside in keyed.items():
                figure, working = working_cell(inside)
                marks = sorted(w for w in figure if w in ANGLES)
                figure = [w for w in figure if w not in ANGLES]
                if problems.get(n):
                    check(marks == problems[n]["angles"], f"{vlabel}: key {n} marks the angles of problem {n}: {marks}")
                    check(sorted(figure) == sorted(w[0] for w in problems[n]["labels"]),
                          f"{vlabel}: key {n} shows the figure of problem {n}: {figure}")
                # The answer is where the working says "… より χ ＝ answer", or "… より χ ＝ √s ＝
                # answer" where it simplifies the root.
                found = [m.group(1) for m in (re.search(r"より\s*χ\s*＝\s*(?:√\d+\s*＝\s*)?(\S+)$", line) for line in working) if m]
                answers[n] = found[0] if len(found) == 1 else None
        elif key == "list":
            answers = answers_on(pdf, keys[0] + 1)
            check(sorted(answers) == list(range(1, count + 1)), f"{vlabel}: answers numbered 1 to {count}: {sorted(answers)}")
        elif key == "table":
            answers = table_answers.get(numbers[version], {})
            check(sorted(answers) == list(range(1, count + 1)), f"{vlabel}: the table answers 1 to {count}: {sorted(answers)}")
        else:
            check(not any("解答" in text for text in texts), f"{vlabel}: no key")

        version_problems = {}
        for n, p in problems.items():
            if not p:
                continue
            answer = value_of(answers.get(n) or "") if key else None
            if key:
                if not check(answer is not None and None not in p["values"], f"{vlabel}: answer {n} reads as a length: {answers.get(n)!r}"):
                    continue
                a, b, c = sorted(p["values"] + [answer])
                check(math.isclose(a * a + b * b, c * c, rel_tol=1e-9),
                      f"{vlabel}: problem {n}: {p['values']} with answer {answer} is no right triangle")
                if kinds:
                    check(kind_of(p["values"], answer) in kinds, f"{vlabel}: problem {n} ({p['values']}, χ={answer}) is of the kinds {kinds}")
                # What makes a 30-60-90 triangle special is marked on it, and on no other.
                special = kind_of(p["values"], answer) == "special"
                check(p["angles"] == (list(ANGLES) if special else []),
                      f"{vlabel}: problem {n} ({p['values']}, χ={answer}) marks the angles {p['angles']}")
            version_problems[n] = (p["labels"], answer)
        # To a pupil a problem is its numbers: no two alike, whatever their layout.
        asked = [(tuple(sorted(w[0] for w in labels if w[0] != "χ")), answer) for labels, answer in version_problems.values()]
        check(len(set(asked)) == len(asked), f"{vlabel}: a problem asked twice: {sorted(asked)}")
        made.append(version_problems)
    return made


def read_table(pdf, pages, count, title, numbers, label):
    """{sheet number: {problem: answer}} from the table key: a row a version headed by its
    number, a column a problem under its 「(k)」."""
    found = {}
    words = pages_of_words(pdf)
    last = numbers[-1] if numbers else None
    for i, page in enumerate(pages):
        text = tool("pdftotext", "-f", str(page + 1), "-l", str(page + 1), "-layout", pdf, "-")
        check(marked(text, i + 1, len(pages)), f"{label}: table page {page + 1} marked {i + 1} of {len(pages)}")
        heading = "".join(t for t, _, y in words[page] if y < 80).replace(" ", "")
        span = f"No.{numbers[0]}" + (f"〜{last}" if len(numbers) > 1 else "")
        check(heading == f"{title.replace(' ', '')}{span}の解答", f"{label}: table page {page + 1} headed {heading!r}")
        body = [w for w in words[page] if w[2] >= 80]
        heads = [(int(t[1:-1]), x, y) for t, x, y in body if re.fullmatch(r"\(\d+\)", t)]
        rows = {}
        for t, x, y in body:
            if t == "No.":
                row = [w for w in body if abs(w[2] - y) < 2 and w[1] > x]
                number = min(row, key=lambda w: w[1])
                rows[number[0]] = (y, number[1])
        for number, (y, after) in rows.items():
            cells = [w for w in body if abs(w[2] - y) < 2 and w[1] > after + 5]
            for t, x, _ in cells:
                above = [h for h in heads if h[2] < y and abs(h[1] - x) < 3]
                if check(above, f"{label}: {t} in row {number} stands under a number"):
                    n = max(above, key=lambda h: h[2])[0]
                    check(n not in found.setdefault(number, {}), f"{label}: row {number} answers ({n}) twice")
                    found[number][n] = t
    return found


def page_images(pdf, folder, prefix):
    tool("pdftoppm", "-r", "40", "-png", pdf, os.path.join(folder, prefix))
    return [open(os.path.join(folder, name), "rb").read() for name in sorted(os.listdir(folder)) if name.startswith(prefix)]


with tempfile.TemporaryDirectory() as folder:
    path = lambda name: os.path.join(folder, name)

    # Sheets of every size class: one page, a full page, several pages, the most; each form of key.
    for count, title, extra, key in [(1, "三平方の定理", [], "sheet"), (12, "三平方の定理", [], "sheet"),
                                     (13, "第3章 確認テスト", ["--title", "第3章 確認テスト", "--key", "list"], "list"),
                                     (30, "三平方の定理", ["--key", "sheet"], "sheet"), (30, "三平方の定理", ["--key", "list"], "list"),
                                     (7, "三平方の定理", ["--no-answers"], None)]:
        pdf = path(f"sheet{count}-{key}.pdf")
        result = run("--sheet", str(count), "--seed", "20261218", *extra, "--output", pdf)
        if check(result.returncode == 0 and os.path.exists(pdf), f"--sheet {count} {extra}: status {result.returncode}, {result.stderr}"):
            verify_sheet(pdf, count, title, key)

    # The same seed gives the same sheet, to the text and the pixel; another seed another sheet.
    written = [run("--sheet", "30", "--seed", str(seed), "--output", path(f"{name}.pdf"))
               for name, seed in (("same-a", 777), ("same-b", 777), ("other", 778))]
    if check(all(r.returncode == 0 for r in written), f"--seed 777, 777, 778: status {[(r.returncode, r.stderr) for r in written]}"):
        same = [tool("pdftotext", path(f"same-{n}.pdf"), "-") for n in ("a", "b")]
        check(same[0] == same[1], "the same seed gives the same text")
        check(page_images(path("same-a.pdf"), folder, "pa") == page_images(path("same-b.pdf"), folder, "pb"),
              "the same seed gives the same pages")
        check(tool("pdftotext", path("other.pdf"), "-") != same[0], "another seed gives another sheet")
        check("No. 777" in same[0], "the seed is printed on the sheet")

    # A sheet without a seed gets one of its own, printed on it.
    result = run("--sheet", "3", "--output", path("fresh.pdf"))
    if check(result.returncode == 0, f"a sheet without a seed: status {result.returncode} {result.stderr}"):
        check(re.search(r"No\. \d+", tool("pdftotext", path("fresh.pdf"), "-")), "a fresh sheet carries its number")

    # Input that cannot be used: one line on standard error, status 2, nothing written.
    target = path("never.pdf")
    for arguments in (["--sheet", "0", "--output", target], ["--sheet", "31", "--output", target],
                      ["--sheet", "twelve", "--output", target], ["--sheet", "5", "--seed", "-1", "--output", target],
                      ["--sheet", "5", "--seed", "1.5", "--output", target], ["--sheet", "5", "--seed", "", "--output", target],
                      ["--sheet", "5", "--seed", "123456789012345678901234567890", "--output", target],
                      ["--sheet", "5"], ["--sheet", "5", "--output"], ["--sheet", "5", "--output", ""],
                      ["--sheet", "5", "--colour", "--output", target], ["--output", target], ["--sheet", "5", "extra", "--output", target],
                      ["--sheet", "5", "--kinds", "", "--output", target], ["--sheet", "5", "--kinds", "leg,", "--output", target],
                      ["--sheet", "5", "--kinds", "legs", "--output", target], ["--sheet", "5", "--kinds", "leg,,special", "--output", target],
                      ["--sheet", "5", "--per-page", "8", "--output", target], ["--sheet", "5", "--per-page", "12.0", "--output", target],
                      ["--sheet", "5", "--versions", "0", "--output", target], ["--sheet", "5", "--versions", "46", "--output", target],
                      ["--sheet", "5", "--versions", "two", "--output", target], ["--sheet", "5", "--key", "answers", "--output", target],
                      ["--sheet", "5", "--key", "", "--output", target], ["--sheet", "5", "--sheet", "6", "--output", target],
                      ["--sheet", "5", "--title", "a", "--title", "b", "--output", target], ["--sheet", "5", "--no-answers", "--no-answers", "--output", target],
                      ["--sheet", "5", "--kinds", "leg", "--kinds", "special", "--output", target], ["--sheet", "5", "--output", target, "--output", target],
                      ["--sheet", "5", "--seed", "18446744073709551615", "--versions", "2", "--output", target],
                      ["--sheet", "5", "--seed", "8576917435", "--output", target], ["--sheet", "5", "--seed", "8576917434", "--versions", "2", "--output", target]):
        result = run(*arguments)
        lines = result.stderr.strip().splitlines()
        check(result.returncode == 2, f"{arguments}: status {result.returncode}, wanted 2")
        check(len(lines) == 1 and lines[0].startswith("pythagoras-drill: "), f"{arguments}: one line on stderr: {lines}")
        check(not os.path.exists(target), f"{arguments}: nothing written")

    # Output that cannot be written: status 1, a message, and a file already there stays as it was.
    result = run("--sheet", "5", "--output", path("no/such/folder/sheet.pdf"))
    check(result.returncode == 1 and "書き出せません" in result.stderr, f"missing folder: {result.returncode} {result.stderr}")
    inside_a_file = path("sheet1-sheet.pdf") + "/sheet.pdf"
    result = run("--sheet", "5", "--output", inside_a_file)
    check(result.returncode == 1 and result.stderr.count("\n") == 1, f"a file as the folder: {result.returncode} {result.stderr}")
    if os.geteuid() != 0:
        locked = path("locked")
        os.mkdir(locked)
        with open(os.path.join(locked, "sheet.pdf"), "w") as old:
            old.write("the old sheet")
        os.chmod(locked, 0o555)
        result = run("--sheet", "5", "--output", os.path.join(locked, "sheet.pdf"))
        os.chmod(locked, 0o755)
        check(result.returncode == 1, f"no permission: status {result.returncode}")
        check(open(os.path.join(locked, "sheet.pdf")).read() == "the old sheet", "no permission: the old file stays")
    else:
        # As root, permissions do not stop a write: a full disk does. A 64 KiB file system in a
        # mount namespace of its own, filled but for a few KiB, holds an old sheet.
        script = f"""set -e
mount -t tmpfs -o size=64k tmpfs "{folder}/full" 2>/dev/null || exit 77
printf 'the old sheet' > "{folder}/full/sheet.pdf"
head -c 56k /dev/zero > "{folder}/full/filler" 2>/dev/null || true
set +e
"{PROGRAM}" --sheet 30 --output "{folder}/full/sheet.pdf" 2>"{folder}/full-stderr"
echo "status $?"
cat "{folder}/full/sheet.pdf"; echo
ls "{folder}/full"
"""
        os.mkdir(path("full"))
        result = subprocess.run(["unshare", "-m", "sh", "-c", script], capture_output=True, text=True)
        if result.returncode == 77 or "status" not in result.stdout:
            skipped.append(f"the full-disk case: no tmpfs in a mount namespace here: {result.stderr.strip()}")
            print("SKIPPED:", skipped[-1])
        else:
            lines = result.stdout.splitlines()
            check(lines[0] == "status 1", f"disk full: {lines}")
            check(lines[1] == "the old sheet", f"disk full: the old file stays: {lines}")
            check(sorted(lines[2:]) == ["filler", "sheet.pdf"], f"disk full: nothing left behind: {lines}")

    # --help and --version answer and write nothing.
    for option in ("--help", "--version"):
        result = run(option)
        check(result.returncode == 0 and result.stdout.strip(), f"{option}: {result.returncode} {result.stderr}")

# --- Where the PDF goes: every kind of path a teacher or an administrator points it at. ---
# The Windows program under Wine sees none of these as Linux has them (named pipes, device
# nodes, terminals, a binary standard output), so they are checked for the Linux program only.
LINUX_PROGRAM = "DRILL_WINDOWS_PROGRAM" not in os.environ


def is_pdf(data, label):
    """The bytes are a whole PDF: its header, its end, and Poppler reads its pages."""
    if not check(data.startswith(b"%PDF-") and data.rstrip().endswith(b"%%EOF"), f"{label}: the bytes form a PDF ({len(data)} bytes)"):
        return
    with tempfile.NamedTemporaryFile(suffix=".pdf") as copy:
        copy.write(data)
        copy.flush()
        info = subprocess.run(["pdfinfo", copy.name], capture_output=True, text=True)
        check(info.returncode == 0 and re.search(r"^Pages:\s+\d+$", info.stdout, re.M), f"{label}: Poppler reads it: {info.stderr}")


def read_all_in_background(open_reader):
    """Reads what arrives at a reader opened by open_reader() on a thread of its own."""
    import threading
    got = {"data": b""}

    def read():
        with open_reader() as reader:
            while True:
                try:
                    chunk = os.read(reader.fileno(), 65536)
                except OSError:  # a terminal whose other side closed
                    break
                if not chunk:
                    break
                got["data"] += chunk

    thread = threading.Thread(target=read, daemon=True)
    thread.start()
    return thread, got


def file_kind(path):
    import stat
    mode = os.lstat(path).st_mode
    for name, test in (("fifo", stat.S_ISFIFO), ("character device", stat.S_ISCHR), ("link", stat.S_ISLNK),
                       ("regular file", stat.S_ISREG), ("socket", stat.S_ISSOCK)):
        if test(mode):
            return name
    return "other"


def failed_without_claim(result, label):
    check(result.returncode == 1, f"{label}: status {result.returncode}, wanted 1")
    lines = result.stderr.strip().splitlines()
    check(len(lines) == 1 and "書き出せません" in lines[0], f"{label}: one line saying the write failed: {lines}")
    check(not result.stdout, f"{label}: nothing on standard output: {result.stdout[:80]!r}")


def check_destinations(folder):
    path = lambda name: os.path.join(folder, name)

    # A named pipe: the reader gets the PDF, the pipe stays a pipe.
    fifo = path("pipe")
    os.mkfifo(fifo)
    thread, got = read_all_in_background(lambda: open(fifo, "rb"))
    result = run("--sheet", "3", "--seed", "11", "--output", fifo)
    thread.join(60)
    check(result.returncode == 0 and not result.stderr, f"FIFO: status {result.returncode} {result.stderr}")
    is_pdf(got["data"], "FIFO")
    check(file_kind(fifo) == "fifo", f"FIFO: still a named pipe, is a {file_kind(fifo)}")

    # A pseudo-terminal made here, in raw mode so that the bytes pass unchanged.
    import pty
    import tty
    master, slave = pty.openpty()
    tty.setraw(slave)
    terminal = os.ttyname(slave)
    thread, got = read_all_in_background(lambda: os.fdopen(master, "rb"))
    result = run("--sheet", "2", "--seed", "12", "--output", terminal)
    kind = file_kind(terminal)
    os.close(slave)
    thread.join(60)
    check(result.returncode == 0 and not result.stderr, f"terminal: status {result.returncode} {result.stderr}")
    is_pdf(got["data"], "terminal")
    check(kind == "character device", f"terminal: still a device, is a {kind}")

    # A device that takes no byte: a node of /dev/full's numbers in this folder (as root), or,
    # unprivileged, /dev/full bound onto a file here in a mount namespace of the test's own.
    full = path("full")
    if os.geteuid() == 0:
        device = os.stat("/dev/full").st_rdev
        os.mknod(full, 0o666 | __import__("stat").S_IFCHR, device)
        result = run("--sheet", "2", "--output", full)
        kind = file_kind(full)
    else:
        open(full, "w").close()
        script = f'mount --bind /dev/full "{full}" || exit 77; "$0" "$@"; status=$?; stat -c %F "{full}" >&3; exit $status'
        kind_file = path("full-kind")
        with open(kind_file, "w") as kind_out:
            result = subprocess.run(["unshare", "-rm", "sh", "-c", script, PROGRAM, "--sheet", "2", "--output", full],
                                    capture_output=True, text=True, timeout=120, pass_fds=(kind_out.fileno(),),
                                    preexec_fn=lambda: os.dup2(kind_out.fileno(), 3))
        kind = "character device" if "character" in open(kind_file).read() else "not the device"
        check(result.returncode != 77, f"full device: no mount namespace to bind /dev/full in: {result.stderr}")
    failed_without_claim(result, "full device")
    check("ディスクがいっぱいです" in result.stderr, f"full device: says the disk is full: {result.stderr}")
    check(kind == "character device", f"full device: still a device, is a {kind}")

    # "-": the PDF on standard output, nothing else there; the same through /dev/stdout.
    for name in ("-", "/dev/stdout"):
        result = subprocess.run([PROGRAM, "--sheet", "4", "--seed", "13", "--output", name], capture_output=True, timeout=120)
        check(result.returncode == 0 and not result.stderr, f"--output {name}: status {result.returncode} {result.stderr!r}")
        is_pdf(result.stdout, f"--output {name}")
    check(not os.path.exists("-"), "--output -: no file named '-' appears")

    # A reader that has gone before the first byte: a failed write, not a success.
    read_end, write_end = os.pipe()
    os.close(read_end)
    result = subprocess.run([PROGRAM, "--sheet", "2", "--output", "-"], stdout=write_end, stderr=subprocess.PIPE, text=True, timeout=120)
    os.close(write_end)
    result.stdout = ""
    failed_without_claim(result, "standard output closed")

    # Standard output closed at the start: refused in one line before anything is opened, for
    # both options that write there; a PDF to a file needs no standard output.
    for arguments in (["--output", "-"], ["--output=-"], ["--working-text"]):
        result = subprocess.run([PROGRAM, "--sheet", "2", *arguments], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                text=True, timeout=120, preexec_fn=lambda: os.close(1))
        lines = result.stderr.strip().splitlines()
        check(result.returncode == 2 and len(lines) == 1 and "標準出力が開いていません" in lines[0],
              f"{arguments} with standard output closed: status {result.returncode}, {lines}")
    result = subprocess.run([PROGRAM, "--sheet", "2", "--output", path("closed.pdf")], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, timeout=120, preexec_fn=lambda: os.close(1))
    check(result.returncode == 0 and os.path.exists(path("closed.pdf")), f"a file with standard output closed: {result.returncode} {result.stderr}")

    # A read-only file system (a tmpfs mounted read-only in a mount namespace of the test's own):
    # the sheets there cannot be written, the keys beside the program's folder stay as they were.
    readonly = path("readonly")
    os.mkdir(readonly)
    with open(path("keys-kept.pdf"), "wb") as kept:
        kept.write(b"last week's keys")
    script = f'mount -t tmpfs -o ro none "{readonly}" || exit 77; exec "$0" "$@"'
    result = subprocess.run(["unshare", "-rm", "sh", "-c", script, PROGRAM, "--sheet", "2", "--key-file", path("keys-kept.pdf"),
                             "--output", os.path.join(readonly, "s.pdf")], capture_output=True, text=True, timeout=120)
    if result.returncode == 77:
        skipped.append(f"read-only file system: no mount namespace: {result.stderr.strip()}")
    else:
        failed_without_claim(result, "read-only file system")
        check("読み取り専用の場所" in result.stderr, f"read-only file system: says so: {result.stderr}")
        check(open(path("keys-kept.pdf"), "rb").read() == b"last week's keys", "read-only file system: the keys' file as it was")

    # A symbolic link to a sheet: the sheet it points to is replaced, the link stays a link.
    with open(path("old.pdf"), "w") as old:
        old.write("the old sheet")
    os.symlink("old.pdf", path("link.pdf"))
    result = run("--sheet", "2", "--seed", "14", "--output", path("link.pdf"))
    check(result.returncode == 0, f"symbolic link: status {result.returncode} {result.stderr}")
    check(file_kind(path("link.pdf")) == "link", "symbolic link: still a link")
    is_pdf(open(path("old.pdf"), "rb").read(), "symbolic link's target")


# --- Titles of every length fit between the margins, on the problem pages and the key. ---
MARGIN_MM, PAGE_MM = 15, 210


def title_ink_columns(pdf, page, folder):
    """The leftmost and rightmost ink, in mm, of the band above the name line."""
    dpi = 100
    stem = os.path.join(folder, f"title-{page}")
    tool("pdftoppm", "-f", str(page), "-l", str(page), "-r", str(dpi), "-gray", "-singlefile", pdf, stem)
    with open(stem + ".pgm", "rb") as image:
        data = image.read()
    # A binary PGM: "P5\nW H\n255\n" then the pixels.
    header = data.split(b"\n", 3)
    width, height = map(int, header[1].split())
    pixels = header[3]
    band = int(28 / 25.4 * dpi)  # the title ends above 28 mm; the name line starts below
    columns = [x for x in range(width) if any(pixels[y * width + x] < 160 for y in range(band))]
    mm = lambda px: px * 25.4 / dpi
    return (mm(columns[0]), mm(columns[-1] + 1)) if columns else None


def title_words(pdf, page):
    html = tool("pdftotext", "-f", str(page), "-l", str(page), "-bbox", pdf, "-")
    words = re.findall(r'xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)<', html)
    return [(float(top), float(bottom), text, float(left)) for left, top, bottom, text in words if float(bottom) < 28 / 25.4 * 72]


def check_titles(folder):
    stock = "三平方の定理の利用と確認テスト、第三章" * 10
    lengths = {}
    for length in (1, 20, 34, 76):
        title = stock[:length]
        for key in ("sheet", "list"):
            pdf = os.path.join(folder, f"title{length}-{key}.pdf")
            result = run("--sheet", "12", "--seed", "5", "--title", title, "--key", key, "--output", pdf)
            label = f"a title of {length} characters, key as {key}"
            if not check(result.returncode == 0, f"{label}: status {result.returncode} {result.stderr}"):
                continue
            for page in (1, 2):
                ink = title_ink_columns(pdf, page, folder)
                check(ink and ink[0] >= MARGIN_MM and ink[1] <= PAGE_MM - MARGIN_MM,
                      f"{label}, page {page}: the title's ink stays between the margins: {ink}")
                words = title_words(pdf, page)
                read = "".join(w[2] for w in sorted(words, key=lambda w: (round(w[0]), w[3])))
                wanted = title + ("No.5の解答" if page == 2 else "")
                check(read == wanted, f"{label}, page {page}: the whole title is there: {read!r}")
                lines = sorted({round(w[0]) for w in words})
                lengths[(length, key, page)] = (len(lines), max(w[1] - w[0] for w in words))
    # Short titles at their size; a longer one smaller, but not below two thirds; the longest on
    # two lines.
    full = lengths.get((1, "sheet", 1), (0, 0))[1]
    for (length, key, page), (lines, height) in sorted(lengths.items()):
        label = f"a title of {length} characters, key as {key}, page {page}"
        if length == 20 and page == 1:
            check(lines == 1 and abs(height - full) < 0.1, f"{label}: one line at the full size: {lines}, {height} against {full}")
        if length == 34:
            check(lines == 1 and 2 / 3 * full - 0.1 <= height < full, f"{label}: one line, smaller: {height} against {full}")
        if length == 76:
            check(lines == 2 and height >= 2 / 3 * full - 0.1, f"{label}: two lines: {lines}, {height}")
    # Longer still does not fit: refused, and nothing written.
    target = os.path.join(folder, "too-long.pdf")
    for title in (stock[:120], stock[:81] + "解答の" * 2):
        result = run("--sheet", "12", "--title", title, "--output", target)
        lines = result.stderr.strip().splitlines()
        check(result.returncode == 2 and len(lines) == 1 and "題名" in lines[0], f"a title of {len(title)}: refused with one line: {result.returncode} {lines}")
        check(not os.path.exists(target), f"a title of {len(title)}: nothing written")


# --- Sheets for a class: kinds, problems to a page, versions, the key as the sheet. ---
def page_pixels(pdf, page, dpi, folder, gray=False):
    """(width, height, channels, bytes) of one page rendered by pdftoppm."""
    stem = os.path.join(folder, f"pixels-{page}-{dpi}")
    tool("pdftoppm", "-f", str(page), "-l", str(page), "-r", str(dpi), *(["-gray"] if gray else []), "-singlefile", pdf, stem)
    with open(stem + (".pgm" if gray else ".ppm"), "rb") as image:
        data = image.read()
    header = data.split(b"\n", 3)
    width, height = map(int, header[1].split())
    return width, height, 1 if gray else 3, header[3]


def raw_words(pdf, page):
    """(text, xMin, yMin, xMax, yMax) in points, as pdftotext -bbox gives them."""
    html = tool("pdftotext", "-f", str(page), "-l", str(page), "-bbox", pdf, "-")
    return [(t, float(a), float(b), float(c), float(d)) for a, b, c, d, t in
            re.findall(r'xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<', html)]


def count_pixels(image, box_points, dpi, wanted):
    width, height, channels, data = image
    scale = dpi / 72
    x0, y0, x1, y1 = (int(v * scale) for v in box_points)
    found = 0
    for y in range(max(0, y0), min(height, y1 + 1)):
        for x in range(max(0, x0), min(width, x1 + 1)):
            found += wanted(data[(y * width + x) * channels:(y * width + x + 1) * channels])
    return found


is_red = lambda px: px[0] > 150 and px[1] < 90 and px[2] < 90
is_ink = lambda px: px[0] < 128


def check_red_answers(pdf, problem_page, key_page, folder, label):
    """On the key page every blank holds its answer in red, 「χ＝」 itself black; the problem
    page has no red at all."""
    dpi = 100
    key = page_pixels(pdf, key_page, dpi, folder)
    words = raw_words(pdf, key_page)
    blanks = [w for w in words if w[0] == "χ＝"]
    check(blanks, f"{label}: blanks on the key page")
    for blank in blanks:
        answer = [w for w in words if w[1] > blank[3] and w[1] < blank[3] + 60 and abs(w[4] - blank[4]) < 4]
        if not check(answer, f"{label}: an answer beside the blank at {blank[1]:.0f}, {blank[2]:.0f}"):
            continue
        box = (min(w[1] for w in answer), min(w[2] for w in answer), max(w[3] for w in answer), max(w[4] for w in answer))
        check(count_pixels(key, box, dpi, is_red) >= 4, f"{label}: the answer {''.join(w[0] for w in answer)} is red")
        check(count_pixels(key, blank[1:], dpi, is_red) == 0, f"{label}: 「χ＝」 stays black")
    problem = page_pixels(pdf, problem_page, dpi, folder)
    check(count_pixels(problem, (0, 0, 595, 842), dpi, is_red) == 0, f"{label}: no red on the problem page")


def check_numbers_whole(pdf, pages, folder, label):
    """Both parentheses of every 「(k)」 print whole: the right fifth of its box, where 「)」
    stands, holds about as much ink as the left fifth, where 「(」 mirrors it. A cut one keeps
    only the tips of its ends."""
    dpi = 200
    for page in pages:
        image = page_pixels(pdf, page, dpi, folder, gray=True)
        numbers = [w for w in raw_words(pdf, page) if re.fullmatch(r"\(\d+\)", w[0])]
        check(numbers, f"{label}: numbers on page {page}")
        for text, x0, y0, x1, y1 in numbers:
            fifth = (x1 - x0) / 5
            left = count_pixels(image, (x0, y0, x0 + fifth, y1), dpi, is_ink)
            right = count_pixels(image, (x1 - fifth, y0, x1, y1), dpi, is_ink)
            check(left > 10 and 0.6 * left <= right <= left / 0.6,
                  f"{label}: page {page}: {text} prints whole (ink {left} left, {right} right)")


def check_class_sheets(folder):
    path = lambda name: os.path.join(folder, name)

    # A list typed with blanks after its commas, and the numbers in full-width digits as a
    # Japanese keyboard types them: the same sheet.
    pdf, typed = path("kinds-plain.pdf"), path("kinds-typed.pdf")
    plain = run("--sheet", "12", "--seed", "31", "--kinds", "hypotenuse,leg", "--versions", "2", "--output", pdf)
    spaced = run("--sheet", "１２", "--seed", "３１", "--kinds", "hypotenuse, leg", "--versions", "２", "--output", typed)
    if check(plain.returncode == 0 and spaced.returncode == 0, f"--kinds 'hypotenuse, leg': {spaced.returncode} {spaced.stderr}"):
        check(tool("pdftotext", pdf, "-") == tool("pdftotext", typed, "-"), "blanks in --kinds and full-width digits: the same sheet")

    # The title's two lines both in the PDF's Title.
    pdf = path("two-lines.pdf")
    result = run("--sheet", "3", "--title", "第3章\\n練習問題", "--output", pdf)
    if check(result.returncode == 0, f"a title of two lines: {result.stderr}"):
        title = re.search(r"^Title:\s+(.*)$", tool("pdfinfo", pdf), re.M)
        check(title and title.group(1) == "第3章 練習問題", f"the PDF's Title holds both lines: {title and title.group(1)!r}")

    # Each kind alone and in pairs: every problem is of a chosen kind, by its sides.
    for kinds in (["hypotenuse"], ["leg"], ["special"], ["hypotenuse", "leg"], ["hypotenuse", "special"], ["leg", "special"]):
        pdf = path(f"kinds-{'-'.join(kinds)}.pdf")
        result = run("--sheet", "30", "--seed", "31", "--kinds", ",".join(kinds), "--output", pdf)
        if check(result.returncode == 0, f"--kinds {kinds}: status {result.returncode} {result.stderr}"):
            made = verify_sheet(pdf, 30, "三平方の定理", kinds=set(kinds))
    # All three by default, each of them on a sheet of thirty.
    pdf = path("kinds-all.pdf")
    result = run("--sheet", "30", "--seed", "31", "--output", pdf)
    if check(result.returncode == 0, f"all kinds by default: status {result.returncode} {result.stderr}"):
        made = verify_sheet(pdf, 30, "三平方の定理")[0]
        seen = {kind_of([value_of(w[0]) for w in labels if w[0] != "χ"], answer) for labels, answer in made.values()}
        check(seen == {"hypotenuse", "leg", "special"}, f"all kinds by default: {seen}")

    # 6, 9 and 12 to a page, with each form of key and without; both parentheses of every number
    # print whole, and the key writes its answers in red.
    for per_page in (6, 9, 12):
        for key, extra in (("sheet", []), ("list", ["--key", "list"]), (None, ["--no-answers"])):
            pdf = path(f"per-page-{per_page}-{key}.pdf")
            result = run("--sheet", "30", "--seed", "41", "--per-page", str(per_page), *extra, "--output", pdf)
            if not check(result.returncode == 0, f"--per-page {per_page} {extra}: status {result.returncode} {result.stderr}"):
                continue
            verify_sheet(pdf, 30, "三平方の定理", key, per_page)
            if key == "sheet":
                problem_pages = (30 + per_page - 1) // per_page
                check_numbers_whole(pdf, range(1, 2 * problem_pages + 1), folder, f"{per_page} to a page")
                check_red_answers(pdf, 1, problem_pages + 1, folder, f"{per_page} to a page")

    # Versions: each its own number, in order, its key after it; all different; each the sheet
    # its number makes alone.
    pdf = path("versions.pdf")
    result = run("--sheet", "12", "--seed", "500", "--versions", "4", "--output", pdf)
    if check(result.returncode == 0, f"--versions 4: status {result.returncode} {result.stderr}"):
        made = verify_sheet(pdf, 12, "三平方の定理", versions=4, seed=500)
        check(len({tuple(sorted(v.items())) for v in made}) == 4, "four versions, all different")
        alone = path("version-3.pdf")
        result = run("--sheet", "12", "--seed", "502", "--output", alone)
        if check(result.returncode == 0, f"--seed 502 alone: status {result.returncode} {result.stderr}"):
            check(verify_sheet(alone, 12, "三平方の定理", seed=502)[0] == made[2], "version 3 is the sheet of number 502")
        again = path("versions-again.pdf")
        result = run("--sheet", "12", "--seed", "500", "--versions", "4", "--output", again)
        if check(result.returncode == 0, f"--versions 4 again: status {result.returncode} {result.stderr}"):
            check(tool("pdftotext", again, "-") == tool("pdftotext", pdf, "-"), "the same first number gives the same versions")
    pdf = path("versions-45.pdf")
    result = run("--sheet", "30", "--seed", "7", "--versions", "45", "--per-page", "6", "--output", pdf)
    if check(result.returncode == 0, f"--versions 45: status {result.returncode} {result.stderr}"):
        verify_sheet(pdf, 30, "三平方の定理", per_page=6, versions=45, seed=7)


# --- A class's stack: students' sheets first, keys apart, the number on every page. ---
def page_texts(pdf):
    pages = int(re.search(r"^Pages:\s+(\d+)$", tool("pdfinfo", pdf), re.M).group(1))
    return [tool("pdftotext", "-f", str(p), "-l", str(p), "-layout", pdf, "-") for p in range(1, pages + 1)]


def check_handout(folder):
    path = lambda name: os.path.join(folder, name)
    seed = 501
    base = ["--sheet", "12", "--seed", str(seed), "--versions", "35"]

    # Thirty-five versions: 35 student pages in order, then the 35 keys in the same order.
    results = {}
    for key in ("sheet", "list", "table", "working"):
        pdf = path(f"class-{key}.pdf")
        result = run(*base, "--key", key, "--output", pdf)
        if check(result.returncode == 0, f"35 versions, key {key}: status {result.returncode} {result.stderr}"):
            results[key] = verify_sheet(pdf, 12, "三平方の定理", key, versions=35, seed=seed)
    texts = page_texts(path("class-sheet.pdf")) if "sheet" in results else []
    if check(len(texts) == 70, f"35 versions of one page and their keys: {len(texts)} pages"):
        for i in range(35):
            check("解答" not in texts[i] and f"No. {seed + i}" in texts[i], f"page {i + 1} is the sheet of No. {seed + i}")
            check(f"No. {seed + i} の解答" in texts[35 + i], f"page {36 + i} is the key of No. {seed + i}")
    # Every form of key marks the same problems; the table's answers are each version's list.
    if "list" in results and "table" in results:
        check(results["table"] == results["list"], "the table holds each version's answers of the list key")
        check(len(page_texts(path("class-table.pdf"))) == 36, "the table of 35 versions of 12 is one page")
    if "sheet" in results and "list" in results:
        check(results["sheet"] == results["list"], "the same number gives the same problems whatever the key")

    # --key-file: the keys in a file of their own, the sheets' file without them.
    sheets, keys = path("apart-sheets.pdf"), path("apart-keys.pdf")
    result = run(*base, "--key-file", keys, "--output", sheets)
    if check(result.returncode == 0, f"--key-file: status {result.returncode} {result.stderr}") and texts:
        check(page_texts(sheets) == texts[:35], "--key-file: the sheets' file holds the 35 student pages alone")
        check(page_texts(keys) == texts[35:], "--key-file: the keys' file holds the 35 keys, in order")
    for arguments in (["--sheet", "5", "--no-answers", "--key-file", path("k.pdf"), "--output", path("s.pdf")],
                      ["--sheet", "5", "--key-file", path("s.pdf"), "--output", path("s.pdf")],
                      ["--sheet", "5", "--key-file", "", "--output", path("s.pdf")]):
        result = run(*arguments)
        lines = result.stderr.strip().splitlines()
        check(result.returncode == 2 and len(lines) == 1, f"{arguments}: refused with one line: {result.returncode} {lines}")
        check(not os.path.exists(path("s.pdf")) and not os.path.exists(path("k.pdf")), f"{arguments}: nothing written")

    # The number stands at the top of every student page, at 9 pt at least, on the name line.
    pdf = path("class-sheet.pdf")
    for page in (1, 35):
        words = raw_words(pdf, page)
        number = [w for w in words if w[0] == "No."]
        name = [w for w in words if w[0] == "名前"]
        if check(len(number) == 1 and name, f"page {page}: one 「No.」 and the name line: {number}"):
            _, x0, y0, x1, y1 = number[0]
            check(y1 - y0 >= 9, f"page {page}: the number at {y1 - y0:.1f} pt")
            check(y1 < 842 / 6 and abs(y1 - name[0][4]) < 1 and x1 < name[0][1], f"page {page}: the number beside 「名前」 at the top: {number[0]}, {name[0]}")
    # Beside it the version's own code for checking the answers; on no key.
    codes = [re.findall(r"答え合わせ番号\s+([23456789ACEFHJKMNPRTWXY]{10})\b", text) for text in texts]
    check(all(len(c) == 1 for c in codes[:35]) and len({c[0] for c in codes[:35] if c}) == 35,
          f"every student page its own version's code: {codes[:35]}")
    check(not any(codes[35:]), "no code on a key")
    # Without --seed, the first number has five digits at most.
    for versions in ("1", "45"):
        result = run("--sheet", "3", "--versions", versions, "--no-answers", "--output", path("fresh.pdf"))
        if check(result.returncode == 0, f"no seed, {versions} versions: {result.stderr}"):
            numbers = [int(n) for n in re.findall(r"No\. (\d+)", tool("pdftotext", path("fresh.pdf"), "-"))]
            check(numbers and max(numbers) <= 99999, f"no seed, {versions} versions: numbers {numbers[:1]}…{numbers[-1:]}")

    # Page marks count the sheet: three pages a student, three a key; none on a one-page sheet.
    pdf = path("marks.pdf")
    result = run("--sheet", "30", "--seed", "9", "--versions", "2", "--output", pdf)
    if check(result.returncode == 0, f"marks: {result.stderr}"):
        marks = [re.findall(r"\b(\d+)\s*/\s*(\d+)\b", text) for text in page_texts(pdf)]
        check(marks == [[(str(i % 3 + 1), "3")] for i in range(12)], f"marks within each sheet and key: {marks}")

    # No repeats over many numbers, counts and kinds; thirty of the one kind that has thirty.
    for count, kinds, versions in ((30, None, 40), (12, None, 40), (30, "special", 3), (30, "hypotenuse", 3)):
        pdf = path(f"repeats-{count}-{kinds}.pdf")
        extra = ["--kinds", kinds] if kinds else []
        result = run("--sheet", str(count), "--seed", "1", "--versions", str(versions), "--key", "list", *extra, "--output", pdf)
        if check(result.returncode == 0, f"{count} of {kinds}: {result.stderr}"):
            verify_sheet(pdf, count, "三平方の定理", "list", versions=versions, seed=1, kinds={kinds} if kinds else None)


# --- Titles: a break typed on the command line, and the same break on every page. ---
def check_title_breaks(folder):
    path = lambda name: os.path.join(folder, name)
    cases = (("第3章 三平方の定理\\n練習問題", ["第3章三平方の定理", "練習問題"]),
             ("三平方の定理の利用と確認テスト 第三章 応用問題と発展問題のまとめと振り返り", None))
    for typed, lines in cases:
        for key in ("sheet", "table"):
            pdf = path("break.pdf")
            result = run("--sheet", "12", "--seed", "98", "--versions", "3", "--key", key, "--title", typed, "--output", pdf)
            if not check(result.returncode == 0, f"title {typed!r}: {result.stderr}"):
                continue
            pages = int(re.search(r"^Pages:\s+(\d+)$", tool("pdfinfo", pdf), re.M).group(1))
            seen = []
            for page in range(1, pages + 1):
                words = title_words(pdf, page)
                rows = {}
                for top, _, text, x in words:
                    rows.setdefault(round(top), []).append((x, text))
                read = ["".join(t for _, t in sorted(row)) for _, row in sorted(rows.items())]
                if read:
                    read[-1] = re.sub(r"No\.\d+(〜\d+)?の解答$", "", read[-1])
                seen.append(read)
            check(all(r == seen[0] for r in seen), f"title {typed!r}, key {key}: the same lines on every page: {seen}")
            check(len(seen[0]) == 2, f"title {typed!r}: two lines: {seen[0]}")
            if lines:
                check(seen[0] == lines, f"title {typed!r}: broken where typed: {seen[0]}")


# --- The key with the working: each figure, its working under it in red, as the core writes it. ---
def printed_working(text):
    """{seed: {number: [line, ...]}} from --working-text."""
    sheets, lines = {}, None
    for line in text.splitlines():
        if line.startswith("No. "):
            sheet = sheets.setdefault(int(line[4:]), {})
        elif re.fullmatch(r"\(\d+\)", line):
            lines = sheet.setdefault(int(line[1:-1]), [])
        elif line:
            lines.append(line)
    return sheets


def working_on(pdf, count, per_page, version, versions):
    """{number: [line, ...]} read from the key pages of one version."""
    plan, _ = page_plan(count, "working", per_page, versions)
    words = pages_of_words(pdf)
    cells = {}
    for page in plan[version][1]:
        cells.update(figures_on(words[page], "working"))
    return {n: working_cell(inside)[1] for n, inside in cells.items()}


def check_working_sense(given, answer_text, answer, lines, label):
    """The working of one problem read on its own: the theorem with the squares of the given
    sides; for the hypotenuse their sum and its value on one line, for a leg χ² alone, the
    difference of the squares and its value each on a line of its own; the answer, a root to
    simplify first as it stands; and for a 30-60-90 triangle the ratio, then its sides unless
    they are the ratio itself."""
    if not check(len(lines) >= 3, f"{label}: three lines at least: {lines}"):
        return
    values = [value_of(g) for g in given]
    theorem = lines[0].split(" ")
    check(theorem[0] == "χ²", f"{label}: starts with χ²: {lines[0]}")
    for g in given:
        check((f"({g})²" if "√" in g else f"{g}²") in theorem, f"{label}: the square of {g} in {lines[0]}")
    hypotenuse_asked = answer > max(values)
    squares_line = 1 if hypotenuse_asked else 2
    answer_line = 2 if hypotenuse_asked else 4
    if not check(len(lines) > answer_line, f"{label}: the answer on line {answer_line + 1}: {lines}"):
        return
    squares = lines[squares_line].split(" ")
    check(squares[0] == "＝", f"{label}: {lines[squares_line]} goes on with ＝")
    for v in values:
        check(str(round(v * v)) in squares, f"{label}: {round(v * v)} in {lines[squares_line]}")
    check(("＋" if hypotenuse_asked else "−") in squares, f"{label}: the {'sum' if hypotenuse_asked else 'difference'} in {lines[squares_line]}")
    square = str(round(answer * answer))
    if hypotenuse_asked:
        check(squares[-1] == square, f"{label}: {lines[1]} ends with χ² as a whole number")
    else:
        check(lines[1].startswith("χ² ＝ ") and "−" in lines[1], f"{label}: χ² alone: {lines[1]}")
        check(lines[3] == f"＝ {square}", f"{label}: χ² as a whole number: {lines[3]}")
    simplify = answer_text != f"√{square}" and "√" in answer_text
    wanted = f"χ ＞ 0 より χ ＝ {f'√{square} ＝ ' if simplify else ''}{answer_text}"
    check(lines[answer_line] == wanted, f"{label}: the answer line: {lines[answer_line]}, not {wanted}")
    special = kind_of(values, answer) == "special"
    unit_one = special and sorted([*values, answer])[0] == 1
    ratio = 0 if not special else 1 if unit_one else 2
    check(len(lines) == answer_line + 1 + ratio, f"{label}: {answer_line + 1 + ratio} lines: {lines}")
    if special and len(lines) == answer_line + 1 + ratio:
        check(lines[answer_line + 1] == "辺の比は 1 : 2 : √3", f"{label}: the ratio: {lines[answer_line + 1]}")
        if not unit_one:
            check(all(side in lines[-1].split(" : ") for side in [*given, answer_text]), f"{label}: this triangle's sides: {lines[-1]}")


def working_rows(words, per_page="working"):
    """{number: [[(text, xMin, yMin, xMax, yMax), ...], ...]}: the lines of the working in each
    cell of a key page, from the first that names χ², each read left to right."""
    width, height = CELLS[per_page]
    markers = {int(w[0][1:-1]): w for w in words if re.fullmatch(r"\(\d+\)", w[0])}
    cells = {}
    for number, (_, mx, my, _, _) in markers.items():
        inside = [w for w in words if mx - 6 <= w[1] < mx + width - 6 and my - 6 <= w[2] < my + height - 7
                  and w[0] != f"({number})"]
        rows = []
        for word in sorted(inside, key=lambda w: w[2]):
            if rows and abs(word[2] - rows[-1][-1][2]) < 4:
                rows[-1].append(word)
            else:
                rows.append([word])
        rows = [sorted(row, key=lambda w: w[1]) for row in rows]
        start = next((i for i, row in enumerate(rows) if row[0][0].startswith("χ²")), len(rows))
        cells[number] = rows[start:]
    return cells


def ink_gap_before_square(pdf, page, word, folder, dpi=1200):
    """The white between a base's ink and the ink of its 「²」 in a word such as 「χ²」 or 「17²」,
    in ems of the word's height, read from the page drawn by pdftoppm: the base is what reaches
    down to the baseline, the 「²」 what stands above it to the right."""
    text, x0, y0, x1, y1 = word
    scale = dpi / 72
    left, top = int(x0 * scale), int(y0 * scale)
    w, h = int((x1 - x0) * scale) + 2, int((y1 - y0) * scale) + 2
    stem = os.path.join(folder, "square")
    tool("pdftoppm", "-f", str(page), "-l", str(page), "-r", str(dpi), "-gray", "-x", str(left),
         "-y", str(top), "-W", str(w), "-H", str(h), "-singlefile", pdf, stem)
    with open(stem + ".pgm", "rb") as image:
        data = image.read()
    header = data.split(b"\n", 3)
    width, height = map(int, header[1].split())
    pixels = header[3]
    dark = lambda x, y: pixels[y * width + x] < 160
    low = range(int(height * 0.62), int(height * 0.80))  # just above the baseline: the base alone
    base_right = max((x for x in range(width) if any(dark(x, y) for y in low)), default=None)
    if base_right is None:
        return None
    inked = lambda x: any(dark(x, y) for y in range(height))
    # Past the base's last ink above the baseline (χ's arm reaches further up), the blank, then
    # the square's first ink.
    gap = next((x for x in range(base_right + 1, width) if not inked(x)), None)
    if gap is None:
        return 0.0
    square_left = next((x for x in range(gap, width) if inked(x)), None)
    if square_left is None:
        return None
    return (square_left - gap) / (y1 - y0) / scale



def check_board_setting(pdf, pages, folder, label):
    """The working as a teacher writes it on the board: a line that goes on with 「＝」 has it
    under the first 「＝」 of the line above, 「²」 stands as near χ as it does a digit, and 「−」
    is as wide as 「＋」."""
    goes_on = squares = signs = 0
    for page in pages:
        words = raw_words(pdf, page + 1)
        for number, rows in working_rows(words).items():
            cell = f"{label}, page {page + 1}, problem {number}"
            for above, row in zip(rows, rows[1:]):
                if row[0][0] != "＝":
                    continue
                goes_on += 1
                equals = next((w for w in above if w[0] == "＝"), None)
                if check(equals is not None, f"{cell}: a 「＝」 above {[w[0] for w in row]}"):
                    check(abs(row[0][1] - equals[1]) <= 0.5,
                          f"{cell}: 「{' '.join(w[0] for w in row)}」 has its 「＝」 at {row[0][1]:.2f} pt, the line above's at {equals[1]:.2f} pt")
            for row in rows:
                for w in row:
                    base = w[0][:-1]
                    if not w[0].endswith("²") or not (base == "χ" or base.isdigit()):
                        continue
                    squares += 1
                    gap = ink_gap_before_square(pdf, page + 1, w, folder)
                    # A tabular 「1」 stands in the middle of its advance: it keeps its own blank.
                    most = 0.32 if base.endswith("1") else 0.16
                    if check(gap is not None, f"{cell}: the ink of 「{w[0]}」"):
                        check(gap <= most, f"{cell}: 「{w[0]}」's 「²」 stands {gap:.2f} em from its base")
        plus = [w[3] - w[1] for w in words if w[0] == "＋"]
        minus = [w[3] - w[1] for w in words if w[0] == "−"]
        signs += len(minus)
        for m in minus:
            check(plus and abs(m - plus[0]) <= 0.1 * plus[0], f"{label}, page {page + 1}: 「−」 {m:.2f} pt wide, 「＋」 {plus[0] if plus else None}")
    check(goes_on and squares and signs, f"{label}: lines going on with ＝ ({goes_on}), squares ({squares}), minus signs ({signs}) read")


def check_special_keys(folder):
    """Sheets of 30-60-90 triangles and of legs, with their keys, as a teacher checks them."""
    for kinds in ("special", "leg", "hypotenuse,leg,special"):
        label = f"--kinds {kinds} --key working"
        pdf = os.path.join(folder, f"board-{kinds}.pdf")
        options = ["--sheet", "12", "--seed", "4242", "--kinds", kinds, "--key", "working"]
        result = run(*options, "--output", pdf)
        if not check(result.returncode == 0, f"{label}: status {result.returncode} {result.stderr}"):
            continue
        plan, _ = page_plan(12, "working", PER_PAGE, 1)
        check_board_setting(pdf, plan[0][1], folder, label)


def check_working_key(folder):
    seed = 20261218
    for count, per_page, versions in ((12, 12, 1), (7, 6, 2), (30, 9, 1)):
        label = f"--key working, {count} problems, {per_page} to a page, {versions} versions"
        options = ["--sheet", str(count), "--seed", str(seed), "--per-page", str(per_page),
                   "--versions", str(versions), "--key", "working"]
        pdf = os.path.join(folder, f"working-{count}-{per_page}-{versions}.pdf")
        result = run(*options, "--output", pdf)
        if not check(result.returncode == 0, f"{label}: status {result.returncode} {result.stderr}"):
            continue
        text = run(*options, "--working-text")
        if not check(text.returncode == 0, f"{label}, --working-text: status {text.returncode} {text.stderr}"):
            continue
        core = printed_working(text.stdout)
        check(sorted(core) == [seed + v for v in range(versions)], f"{label}: the text has every version: {sorted(core)}")
        made = verify_sheet(pdf, count, "三平方の定理", "working", per_page, versions, seed=seed)
        plain = tool("pdftotext", pdf, "-").splitlines()
        for version in range(versions):
            read = working_on(pdf, count, per_page, version, versions)
            wanted = core.get(seed + version, {})
            check(sorted(read) == list(range(1, count + 1)), f"{label}: working for problems 1 to {count}: {sorted(read)}")
            for n, lines in wanted.items():
                plabel = f"{label}, version {version + 1}, problem {n}"
                # As written, a blank between terms: what a search of the PDF finds.
                # (pdftotext reads a short line, 「＝ 1」 or 「＝ 5 − 1」, as one word 「＝5−1」.)
                for line in lines:
                    squeezed = line.replace(" ", "")
                    check(line in plain or (len(squeezed) <= 6 and squeezed in plain),
                          f"{plabel}: the PDF's text holds {line!r}")
                # In its own cell; word by word, pdftotext may join a root to what stands before it.
                squeeze = lambda ls: [l.replace(" ", "") for l in ls]
                if not check(squeeze(read.get(n, [])) == squeeze(lines), f"{plabel}: the key reads {read.get(n)}, the core wrote {lines}"):
                    continue
                if n in made[version] and made[version][n][1] is not None:
                    labels, answer = made[version][n]
                    given = [w[0] for w in labels if w[0] != "χ"]
                    answer_line = next((line for line in lines if line.startswith("χ ＞ 0")), "")
                    answer_text = answer_line.split(" ＝ ")[-1]
                    check_working_sense(given, answer_text, answer, lines, plabel)
        if per_page == 12:
            # The working in red, the figure black; the problem page has no red.
            dpi = 100
            key_page = 2
            image = page_pixels(pdf, key_page, dpi, folder)
            working_words = [w for w in raw_words(pdf, key_page) if w[0].startswith("χ²")]
            check(len(working_words) >= WORKING_PER_PAGE, f"{label}: a χ² for each problem on the first key page: {len(working_words)}")
            for w in working_words:
                check(count_pixels(image, w[1:], dpi, is_red) >= 4, f"{label}: {w[0]} at {w[1]:.0f}, {w[2]:.0f} is red")
            # A figure's χ stands on no line of the working, which always holds a sign.
            words = raw_words(pdf, key_page)
            signs = [w for w in words if w[0] in ("＞", "＝", "＋", "−", ":")]
            labels = [w for w in words if w[0] == "χ" and not any(abs(w[2] - o[2]) < 3 and (w[1] < 297) == (o[1] < 297) for o in signs)]
            check(len(labels) == WORKING_PER_PAGE, f"{label}: a χ in each figure of the first key page: {len(labels)}")
            check(all(count_pixels(image, w[1:], dpi, is_red) == 0 for w in labels), f"{label}: the figures' labels stay black")
            check(count_pixels(page_pixels(pdf, 1, dpi, folder), (0, 0, 595, 842), dpi, is_red) == 0, f"{label}: no red on the problem page")

    # 「χ² ＝ 3² ＋ 4²」 reads as written, its 「²」 U+00B2: a sheet that holds the 3-4-5 triangle
    # with its hypotenuse asked, found among the sheets of the first 45 numbers.
    wanted = "χ\u00b2 \uff1d 3\u00b2 \uff0b 4\u00b2"
    text = run("--sheet", "30", "--seed", "1", "--versions", "45", "--working-text")
    having = [number for number, sheet in printed_working(text.stdout).items()
              if any(wanted in lines for lines in sheet.values())]
    if check(having, f"a 3-4-5 triangle with its hypotenuse asked among 45 sheets: {text.stderr}"):
        pdf = os.path.join(folder, "working-345.pdf")
        result = run("--sheet", "30", "--seed", str(having[0]), "--key", "working", "--output", pdf)
        if check(result.returncode == 0, f"--seed {having[0]} --key working: {result.stderr}"):
            check(wanted in tool("pdftotext", pdf, "-").splitlines(), f"the PDF of No. {having[0]} holds {wanted!r}")

    # The form is named on the command line; others are refused, and the text goes nowhere else.
    target = os.path.join(folder, "never.pdf")
    for arguments in (["--sheet", "5", "--key", "workings", "--output", target],
                      ["--sheet", "5", "--working-text", "--output", target],
                      ["--sheet", "0", "--working-text"]):
        result = run(*arguments)
        lines = result.stderr.strip().splitlines()
        check(result.returncode == 2 and len(lines) == 1 and not result.stdout, f"{arguments}: status {result.returncode}, {lines}")
        check(not os.path.exists(target), f"{arguments}: nothing written")
    help_text = run("--help").stdout
    check("--key sheet|list|working|table" in help_text and "解き方" in help_text, "the help names the key with the working")


with tempfile.TemporaryDirectory() as folder:
    check_working_key(folder)
    check_special_keys(folder)

with tempfile.TemporaryDirectory() as folder:
    if LINUX_PROGRAM:
        check_destinations(folder)
    else:
        print("the Windows program: pipes, terminals, devices and standard output are Linux's cases")
    check_titles(folder)
    check_title_breaks(folder)
    check_class_sheets(folder)

with tempfile.TemporaryDirectory() as folder:
    check_handout(folder)


if failures:
    print(f"{len(failures)} failed")
    sys.exit(1)
if skipped:
    print(f"all checks that could run passed; {len(skipped)} skipped: " + "; ".join(skipped))
    sys.exit(77)
print("all sheet checks passed")
