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
        words = [(w.text or "", float(w.get("xMin")), float(w.get("yMin")), float(w.get("xMax")))
                 for w in page.iter("word")]
        pages.append(joined(words))
    return pages


def joined(words):
    """Words that touch on one line read as one, as a reader sees them: pdftotext may split a
    root where its sign is drawn at another height than the digits."""
    words = sorted(words, key=lambda w: (round(w[2] / 4), w[1]))
    out = []
    for word in words:
        if out and abs(word[2] - out[-1][2]) < 4 and out[-1][1] < word[1] and word[1] - out[-1][3] < 1.5:
            last = out.pop()
            word = (last[0] + word[0], last[1], min(last[2], word[2]), word[3])
        out.append(word)
    return [(text, x, y) for text, x, y, _ in out]


def figures_on(words):
    """{number: [(text, dx, dy), ...]} for each numbered cell of a problem page."""
    markers = {}
    for text, x, y in words:
        match = re.fullmatch(r"\((\d+)\)", text)
        if match:
            markers[int(match.group(1))] = (x, y)
    cells = {}
    for number, (mx, my) in markers.items():
        inside = []
        for text, x, y in words:
            # A cell is 60 mm wide and 58.5 mm tall (170 x 165 points), the number at its top-left.
            if mx - 6 <= x < mx + 164 and my - 6 <= y < my + 158 and (x, y) != (mx, my):
                inside.append((text, round(x - mx, 1), round(y - my, 1)))
        cells[number] = inside
    return cells


def answers_on(pdf, page):
    text = tool("pdftotext", "-f", str(page), "-l", str(page), "-layout", pdf, "-")
    return {int(n): a for n, a in re.findall(r"\((\d+)\)\s*χ=(\S+)", text)}


def verify_sheet(pdf, count, title, with_answers):
    label = f"sheet of {count} ({os.path.basename(pdf)})"
    info = tool("pdfinfo", pdf)
    problem_pages = (count + PER_PAGE - 1) // PER_PAGE
    pages = problem_pages + (1 if with_answers else 0)
    check(re.search(rf"^Pages:\s+{pages}$", info, re.M), f"{label}: {pages} pages, pdfinfo says {info}")
    check(re.search(r"^Page size:\s+595(\.\d+)? x 84[12](\.\d+)? pts \(A4\)", info, re.M), f"{label}: A4 pages")

    fonts = tool("pdffonts", pdf).splitlines()[2:]
    check(fonts and all(line.split()[-5] == "yes" for line in fonts), f"{label}: every font embedded: {fonts}")
    check(any("Gothic" in line or "CJK" in line for line in fonts), f"{label}: a Japanese gothic face: {fonts}")
    images = tool("pdfimages", "-list", pdf).splitlines()[2:]
    check(not images, f"{label}: no raster image: {images}")

    words = pages_of_words(pdf)
    text = tool("pdftotext", "-layout", pdf, "-")
    check("".join(t for t, _, _ in words[0]).startswith(title.replace(" ", "")), f"{label}: the title {title} heads the sheet")
    check("次の直角三角形で、χ の値を求めなさい。" in text, f"{label}: the task")
    check("名前" in text and "組" in text and "番" in text, f"{label}: the line for class and name")

    figures = {}
    for page in range(problem_pages):
        figures.update(figures_on(words[page]))
    check(sorted(figures) == list(range(1, count + 1)), f"{label}: problems numbered 1 to {count}: {sorted(figures)}")

    signatures = set()
    knowns = {}
    for number, inside in figures.items():
        labels = [w for w in inside if w[0] != "χ＝"]
        blanks = [w for w in inside if w[0] == "χ＝"]
        check(len(blanks) == 1, f"{label}: problem {number} has one answer blank: {inside}")
        markers = [w for w in labels if w[0] == "χ"]
        values = [value_of(w[0]) for w in labels if w[0] != "χ"]
        check(len(markers) == 1 and len(values) == 2 and None not in values,
              f"{label}: problem {number} shows χ and two values: {labels}")
        knowns[number] = values
        signatures.add(tuple(sorted(labels)))
    check(len(signatures) == len(figures), f"{label}: every figure differs from the others")

    if with_answers:
        check("解答" in text, f"{label}: the answer page")
        answers = answers_on(pdf, pages)
        check(sorted(answers) == list(range(1, count + 1)), f"{label}: answers numbered 1 to {count}: {sorted(answers)}")
        for number, values in knowns.items():
            answer = value_of(answers.get(number, ""))
            if not check(answer is not None and len(values) == 2, f"{label}: answer {number} reads as a length"):
                continue
            a, b, c = sorted(values + [answer])
            check(math.isclose(a * a + b * b, c * c, rel_tol=1e-9),
                  f"{label}: problem {number}: {values} with answer {answer} is no right triangle")
    else:
        check("解答" not in text, f"{label}: no answer page")


def page_images(pdf, folder, prefix):
    tool("pdftoppm", "-r", "40", "-png", pdf, os.path.join(folder, prefix))
    return [open(os.path.join(folder, name), "rb").read() for name in sorted(os.listdir(folder)) if name.startswith(prefix)]


with tempfile.TemporaryDirectory() as folder:
    path = lambda name: os.path.join(folder, name)

    # Sheets of every size class: one page, a full page, several pages, the most.
    for count, title, extra in [(1, "三平方の定理", []), (12, "三平方の定理", []), (13, "第3章 確認テスト", ["--title", "第3章 確認テスト"]),
                                (30, "三平方の定理", []), (7, "三平方の定理", ["--no-answers"])]:
        pdf = path(f"sheet{count}.pdf")
        result = run("--sheet", str(count), "--seed", "20261218", *extra, "--output", pdf)
        if check(result.returncode == 0 and os.path.exists(pdf), f"--sheet {count} {extra}: status {result.returncode}, {result.stderr}"):
            verify_sheet(pdf, count, title, "--no-answers" not in extra)

    # The same seed gives the same sheet, to the text and the pixel; another seed another sheet.
    for name in ("a", "b"):
        run("--sheet", "30", "--seed", "777", "--output", path(f"same-{name}.pdf"))
    run("--sheet", "30", "--seed", "778", "--output", path("other.pdf"))
    same = [tool("pdftotext", path(f"same-{n}.pdf"), "-") for n in ("a", "b")]
    check(same[0] == same[1], "the same seed gives the same text")
    check(page_images(path("same-a.pdf"), folder, "pa") == page_images(path("same-b.pdf"), folder, "pb"),
          "the same seed gives the same pages")
    check(tool("pdftotext", path("other.pdf"), "-") != same[0], "another seed gives another sheet")
    check("No. 777" in same[0], "the seed is printed on the sheet")

    # A sheet without a seed gets one of its own, printed on it.
    run("--sheet", "3", "--output", path("fresh.pdf"))
    check(re.search(r"No\. \d+", tool("pdftotext", path("fresh.pdf"), "-")), "a fresh sheet carries its number")

    # Input that cannot be used: one line on standard error, status 2, nothing written.
    target = path("never.pdf")
    for arguments in (["--sheet", "0", "--output", target], ["--sheet", "31", "--output", target],
                      ["--sheet", "twelve", "--output", target], ["--sheet", "5", "--seed", "-1", "--output", target],
                      ["--sheet", "5", "--seed", "1.5", "--output", target], ["--sheet", "5", "--seed", "", "--output", target],
                      ["--sheet", "5", "--seed", "123456789012345678901234567890", "--output", target],
                      ["--sheet", "5"], ["--sheet", "5", "--output"], ["--sheet", "5", "--output", ""],
                      ["--sheet", "5", "--colour", "--output", target], ["--output", target], ["--sheet", "5", "extra", "--output", target]):
        result = run(*arguments)
        lines = result.stderr.strip().splitlines()
        check(result.returncode == 2, f"{arguments}: status {result.returncode}, wanted 2")
        check(len(lines) == 1 and lines[0].startswith("pythagoras-drill: "), f"{arguments}: one line on stderr: {lines}")
        check(not os.path.exists(target), f"{arguments}: nothing written")

    # Output that cannot be written: status 1, a message, and a file already there stays as it was.
    result = run("--sheet", "5", "--output", path("no/such/folder/sheet.pdf"))
    check(result.returncode == 1 and "書き出せません" in result.stderr, f"missing folder: {result.returncode} {result.stderr}")
    inside_a_file = path("sheet1.pdf") + "/sheet.pdf"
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
            print("skipped the full-disk case: no tmpfs here", result.stderr.strip())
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
    check("No space left on device" in result.stderr or "空き" in result.stderr, f"full device: says the device is full: {result.stderr}")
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
    for length in (1, 20, 40, 80):
        title = stock[:length]
        for key in ("list",):
            pdf = os.path.join(folder, f"title{length}-{key}.pdf")
            result = run("--sheet", "12", "--seed", "5", "--title", title, "--output", pdf)
            label = f"a title of {length} characters, key as {key}"
            if not check(result.returncode == 0, f"{label}: status {result.returncode} {result.stderr}"):
                continue
            for page in (1, 2):
                ink = title_ink_columns(pdf, page, folder)
                check(ink and ink[0] >= MARGIN_MM and ink[1] <= PAGE_MM - MARGIN_MM,
                      f"{label}, page {page}: the title's ink stays between the margins: {ink}")
                words = title_words(pdf, page)
                read = "".join(w[2] for w in sorted(words, key=lambda w: (round(w[0]), w[3])))
                wanted = title + ("解答" if page == 2 else "")
                check(read == wanted, f"{label}, page {page}: the whole title is there: {read!r}")
                lines = sorted({round(w[0]) for w in words})
                lengths[(length, key, page)] = (len(lines), max(w[1] - w[0] for w in words))
    # Short titles at their size; a longer one smaller, but not below two thirds; the longest on
    # two lines.
    full = lengths.get((1, "list", 1), (0, 0))[1]
    for (length, key, page), (lines, height) in sorted(lengths.items()):
        label = f"a title of {length} characters, key as {key}, page {page}"
        if length == 20 and page == 1:
            check(lines == 1 and abs(height - full) < 0.1, f"{label}: one line at the full size: {lines}, {height} against {full}")
        if length == 40:
            check(lines == 1 and 2 / 3 * full - 0.1 <= height < full, f"{label}: one line, smaller: {height} against {full}")
        if length == 80:
            check(lines == 2 and height >= 2 / 3 * full - 0.1, f"{label}: two lines: {lines}, {height}")
    # Longer still does not fit: refused, and nothing written.
    target = os.path.join(folder, "too-long.pdf")
    for title in (stock[:120], stock[:81] + "解答の" * 2):
        result = run("--sheet", "12", "--title", title, "--output", target)
        lines = result.stderr.strip().splitlines()
        check(result.returncode == 2 and len(lines) == 1 and "題名" in lines[0], f"a title of {len(title)}: refused with one line: {result.returncode} {lines}")
        check(not os.path.exists(target), f"a title of {len(title)}: nothing written")


with tempfile.TemporaryDirectory() as folder:
    if LINUX_PROGRAM:
        check_destinations(folder)
    else:
        print("the Windows program: pipes, terminals, devices and standard output are Linux's cases")
    check_titles(folder)


print(f"{len(failures)} failed" if failures else "all sheet checks passed")
sys.exit(1 if failures else 0)
