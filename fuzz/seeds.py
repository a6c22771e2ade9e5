#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into its corpus directory (files named seed-*).

Run it again after changing an input format; the other files in the corpora (regression-*,
found-*) are inputs kept from fuzzing and are left alone.
"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent


def write(target, name, data):
    corpus = HERE / target / "corpus"
    corpus.mkdir(parents=True, exist_ok=True)
    (corpus / f"seed-{name}").write_bytes(data)


# log_pass: [second block size][read size][repeat][today mode, today bytes...] then the log.
def log(name, lines, end=b"\r\n", block=7, reads=0, repeat=0, today=b"\x00"):
    content = lines if isinstance(lines, bytes) else end.join(lines) + end
    write("log_pass", name, bytes([block, reads, repeat]) + today + content)


CURRENT = [b"03-01-95   1.9  2  GRT     FRASCA", b"02-20-95   2.1  2  SIM     C172",
           b"01-15-95   2.0  2  ACT     PA28"]
log("current-crlf", CURRENT)
log("current-cr", CURRENT, end=b"\r")
log("current-lf", CURRENT, end=b"\n", reads=0x82)
log("cr-lf-lf-and-lf-cr", b"03-01-95   1.5  2  SIM\r\n\n03-02-95   1.5  2  SIM\n\r03-03-95 .\r")
log("end-mark", b"03-01-95   1.5  2  SIM\r\n03-02-95   1.5\x1a  2  SIM\r\n03-03-95 .\r\n")
log("end-mark-after-last", CURRENT, end=b"\r\n\x1a")
log("byte-zero", b"0\x003-01-95   1.5  2  S\x00IM\r\n")
log("line-300", [b"03-01-95   1.5  2  GRT     " + b"X" * 273])
log("line-past-longest", b"03-01-95 1.5 2 " + b"Y" * 285, repeat=0xFF)  # 128 x 300 bytes
log("hours-without-point", [b"03-01-95   15   2  SIM", b"10-01-94   15   2  SIM"])
log("date-with-points", [b"03.14.95   1.5  2  SIM"])
log("point-in-columns-10-11", [b"03-01-95 .5   2  GRT", b"03-01-95  .5   2  GRT"])
log("hours-overflow", [b"03-01-95   1E39.  2  SIM", b"03-01-95   3E38.  2  SIM"] * 2)
log("based-and-marks", [b"&3-01-95   &H1F.  2  GRT", b"& -01-95", b"%3-01-95   1.5", b"3%-1-95"])
# The typos the log's check names: shifted and tabbed lines, dates in other forms, codes in
# other case, a second decimal, digits outside the columns, a UTF-8 byte-order mark.
log("typos", b"\xef\xbb\xbf" + b"\r\n".join([
    b"03-01-95  1.45  2  sim     C172", b" 03-02-95  1.5  2  SIM", b"03-03-95\t1.5\t2\tSIM",
    b"9-27-94  1.5  2  SIM", b"03-04-1995  1.5  2  ACT", b"14-03-95  1.5  2  GRT",
    b"03-05-59  1.5  2  SIM", b"03-06-95 12.5 123 ACT", b"03-07-95  1h.5 2x  XYZ",
    b"03-08-95 -1.5 -2   SIM"]) + b"\r\n\x1a03-09-95  1.5  2  SIM\r\n")
log("negative-and-wide", [b"03-01-95  -1.5 -2  SIM", b"03-01-95  12.5 12  GRT",
                          b"03-01-95   12.5 12 ACT"])
log("years-and-months", [b"10-01-94   1.0  1  SIM", b"09-30-94   1.0  1  SIM",
                         b"12-01-99   1.0  1  SIM", b"99-01-00   1.0  1  SIM", b" 4-01-95 1.0"])
# Lines in the usual layout, which the first pass reads in one look, and lines on its edge:
# approaches of digits and blanks in each order, the hours' point in columns 12 and 13, days
# late in a month, February's 29th, today, tomorrow, a year before the window, each line end.
USUAL = [b"03-01-95   1.9  2  GRT     FRASCA", b"03-14-95  12.5 1 2 ACT     C172",
         b"02-28-95  0.7   12 SIM     PA28", b"01-31-95   3.0 123 ACT", b"11-30-94   1.1   3 GRT",
         b"10-31-94   0.0 1   SIM     BE36/C172", b"02-29-92   1.0  1  ACT     C172",
         b"03-15-95   1.0  1  ACT     C172", b"04-01-94   2.5  2  SIM     C172 12345",
         b"12-25-94   1.5  2  SIM   7 C172", b"09-31-94   1.5  2  GRT", b"03-01-95   1.5 -2  SIM"]
log("usual-layouts", USUAL * 4)
log("usual-layouts-lf", USUAL * 4, end=b"\n", repeat=0xFA)
log("usual-layouts-cr", USUAL * 4, end=b"\r")
log("today-from-input", CURRENT, today=b"\x02" + struct.pack("<H", 2000) + bytes([0, 4]))
log("today-raw-bad", CURRENT, today=b"\x0313-01-1995")
log("today-raw-good", CURRENT, today=b"\x0301-15-2003")
log("empty", b"")


# lint_paths: [today: even 12-15-2026, odd the month and year from the next three bytes] then
# the log. Plain entries, each beside lines that differ from a plain one in a single place.
PLAIN = [b"12-01-26   1.5  2  SIM     C172", b"11-20-26  12.5 12  GRT     FRASCA 141",
         b"10-02-26  1.0   1  ACT     PA28", b"09-15-24   2.0  0  SIM     BE36",
         b"12-15-26   1.5  2  GRT"]
NEAR_PLAIN = [b"12-01-26   1.5  2  SIM     C172\tglider", b"12-01-26   1.5  2 1SIM     C172",
              b"12-01-26   1.5  2  SIM  2  C172", b"12-01-26    2. 3   SIM     C172",
              b"12-01-26   1.55 2  SIM     C172", b"12-01-26  -1.5  2  SIM     C172",
              b"12-01-26  +1.5 -2  SIM     C172", b"12-01-26 2 1.5  2  SIM     C172",
              b"12-01-26   1.5  2  sim     C172", b"12-01-2026 1.5  2  SIM     C172",
              b"13-01-26   1.5  2  SIM     C172", b"01-01-27   1.5  2  SIM     C172",
              b"12-01-26   1.5% 2  SIM     C172", b"12-01-26   1.5  2  SI", b"12.01.26   1.5  2  SIM",
              b"12-01-26   15   2  SIM     C172 ." + b"x" * 40 + b"\t",
              b"12-01-26   1.5  2  SIM     C172" + b" " * 30 + b"\x7f\x80\xff",
              b"12-01-26  3E38.0   SIM", b"12-02-26  3E38.0   SIM"]
write("lint_paths", "plain", b"\x00" + b"\r\n".join(PLAIN) + b"\r\n")
write("lint_paths", "near-plain", b"\x00" + b"\r\n".join(NEAR_PLAIN + PLAIN) + b"\r\n\x1a")
# Lines that are plain entries but for one usual slip, which the usual way passes quickly with
# their one finding, in the window and before it, dated after today, and beside lines with a
# second fault or a slip the quick way leaves to every judgement.
USUAL_SLIPS = [b"12-01-26  1.55  2  SIM     C172", b"12-01-26 1 1.5  2  SIM     C172",
               b"12-01-26   1.5  2  sim     C172", b"12-01-26   1.5  2  Grt     C172",
               b"03-01-25  2.25  1  ACT     PA28", b"03-01-25 7 2.5  1  ACT     PA28",
               b"03-01-25   2.5  1  aCT     PA28", b"12-20-26  1.55  2  SIM", b"02-30-26 1 1.5  2  SIM",
               b"12-01-26 12.55 2  SIM     C172", b"12-01-26-1 1.5  2  SIM     C172",
               b"12-01-26 1 1.55 2  SIM     C172", b"12-01-26  1.55  2  sim     C172",
               b"12-01-26 1 1.5  2  sim     C172", b"12-01-26  1.5\t  2  sim     C172",
               b"12-01-26 9 1.5  2  SIM  7  C172", b"12-01-26  1.553 2  SIM     C172",
               b"12-01-26   .55  2  GRT     C172", b"12-01-26   1.5  2  xim     C172"]
write("lint_paths", "usual-slips", b"\x00" + b"\r\n".join(USUAL_SLIPS + PLAIN) + b"\r\n")
# The same slips while the total hours overflow, and once they fit again.
OVERFLOWING = [b"12-01-26  3E38.0   SIM", b"12-02-26  3E38.0   GRT"]
write("lint_paths", "usual-slips-overflowing", b"\x00" + b"\r\n".join(
    OVERFLOWING + USUAL_SLIPS + [b"12-03-26 -3E38.0   SIM"] + USUAL_SLIPS) + b"\r\n")
write("lint_paths", "another-today",
      b"\x01" + bytes([1]) + struct.pack("<H", 2027) + b"\n".join(PLAIN + NEAR_PLAIN))


# text_to_number: the text itself.
NUMBERS = {
    "empty": "", "letters": "AB", "spaced": " 1 . 5", "minus": "-3", "minus-after": "3-",
    "two-points": "1.5.2", "bare-exponent": "2E", "d-exponent": "1D2", "hex": "&H1F",
    "hex-ffff": "&HFFFF", "hex-ffff-long": "&HFFFF&", "hex-32-bits": "&HFFFFFFFF",
    "hex-33-bits": "&H100000000", "octal": "&O17", "octal-bare": "&17", "mark-whole": "12%",
    "mark-point": "1.5%", "mark-wide": "40000%", "mark-long": "2147483648&",
    "mark-lowest": "-32768%", "overflow": "1E400", "largest": "1.7976931348623157E308",
    "below-largest": "1.797693134862315E308", "smallest": "4.9E-324", "underflow": "1E-400",
    "many-digits": "123456789012345678901234.5678", "tiny-many": "0." + "0" * 20 + "12345678901234567890",
    "blanks-first": " \t\n7", "mark-empty": "%", "long": "1" * 300 + "E-290",
    "long-blanks": " " * 10 + "9" * 260 + "%",
}
for name, text in NUMBERS.items():
    write("text_to_number", name, text.encode("latin-1"))


# log_entry: the line itself. The usual layout and lines that end inside or just past a field,
# with the hours' point elsewhere or missing.
ENTRIES = {
    "usual": b"03-14-95   1.5  2  SIM     C172", "wide": b"03-14-95  12.5 12  GRT     FRASCA 141",
    "ends-at-point": b"03-14-95   1.", "ends-after-tenths": b"03-14-95   1.5",
    "ends-in-approaches": b"03-14-95   1.5  2", "ends-in-code": b"03-14-95   1.5  2  AC",
    "point-at-11": b"03-14-95  .5   2  ACT", "point-at-10": b"03-14-95 .5   2  GRT",
    "point-far": b"03-14-95   15   2  SIM  x.y", "no-point": b"03-14-95   15   2  SIM",
    "point-in-date": b"03.14.95   1.5  2  SIM", "hours-overflow": b"03-14-95   1E39.  2  SIM",
    "based": b"03-14-95   &H1F.  &O7 ACT", "marks": b"03-14-95  1.5% 2%  GRT", "empty": b"",
}
for name, line in ENTRIES.items():
    write("log_entry", name, line)

# month_window: [today: even a fixed date, odd the month and year from the next three bytes]
# then lines ended by line feeds.
DATES = [b"03-14-95", b"10-01-94 x", b"09-30-94", b" 3-01-95", b"3 -01-95", b"03-01- 5",
         b"00-01-95", b"  -01-  ", b"99-01-00", b"12-01-99", b"%3-01-95", b"03-01-9%", b"& -01-95",
         b"03", b"03-14-9", b"", b"1.5-01-95", b"-6-01-96"]
write("month_window", "dates", b"\x00" + b"\n".join(DATES))
write("month_window", "new-year", b"\x01" + bytes([0]) + struct.pack("<H", 2000) + b"\n".join(DATES))
write("month_window", "century", b"\x01" + bytes([2]) + struct.pack("<H", 2099) + b"\n".join(DATES))


# exact_sum: terms of [sign and shift][8 bytes of digits][2 bytes of exponent].
def term(negative, digits, exponent, shift=0):
    return bytes([int(negative) | shift << 2]) + struct.pack("<Qh", digits, exponent)


write("exact_sum", "tenths", b"".join(term(False, 15, -1) for _ in range(20)) + term(True, 3, -1))
write("exact_sum", "at-the-limits",
      term(False, 2**32 - 1, 0) + term(False, 2**32, 0) + term(False, 2**33, 0) * 3 +
      term(True, 9223372036, 0) + term(False, 1, -10) + term(False, 1, -9) + term(True, 7, 1))
write("exact_sum", "extremes", term(False, 1, 64) + term(True, 1, 128) + term(False, 999, -64))


# text_search: [pattern length in the lowest two bits][pattern][text].
write("text_search", "point", b"\x01." + b"03-14-95   1.5  2  SIM")
write("text_search", "point-late", b"\x01." + b"x" * 20 + b"." + b"y" * 5)
write("text_search", "high-bytes", b"\x01\xff" + b"\xfe\x7f\x80" * 7 + b"\xff")
write("text_search", "longer-pattern", b"\x03SIM" + b"03-14-95   1.5  2  SIM")
write("text_search", "empty-pattern", b"\x00" + b"ABC")


# screen_writer: operation bytes; see the target's source for the encoding.
END = 8


def item(text, ending=0):
    data = text if isinstance(text, bytes) else text.encode("latin-1")
    return bytes([0 | ending, len(data)]) + data


def repeated(count, code, ending=0):
    return bytes([1 | ending | (0x10 if count > 127 else 0)]) + struct.pack("<H", count) + bytes([code])


def picture(index, choice, extra=b""):
    return bytes([2, index, choice]) + extra


LINE_END, CLEAR, BELL = b"\x03", b"\x04", b"\x1f"


def colour(value):
    return bytes([5, value + 4])


def blanks(count):
    return bytes([6]) + struct.pack("<h", count)


def row(items, ending=0):
    """Thirteen items written in one call; missing ones are empty."""
    pieces = [text.encode("latin-1") for text in items] + [b""] * (13 - len(items))
    return bytes([0x40 | ending]) + b"".join(bytes([len(piece)]) + piece for piece in pieces)


CONTROLS = [7, 9, 10, 11, 13, 28, 29, 30, 31]  # every code that acts but the clear
REVIEW_ROW = [" " * 19, "\xba", "07-21-26", "\xb3 ", " 3.5", "\xb3  ", " 2 ", "\xb3  ", "SIM",
              "  \xb3 ", "BE36", " " * 7, "\xba"]
write("screen_writer", "review-rows",
      CLEAR + row(REVIEW_ROW, END) * 3 + item("x" * 70) + row(REVIEW_ROW, END) +
      row(REVIEW_ROW[:4] + ["\t3.5", "\x0b"] + REVIEW_ROW[6:], END) + row(["a" * 31] * 3, END) +
      item("x" * 50) + row(["a" * 15, "b" * 15], END) + item("y" * 50) + row(["c" * 15, "d" * 16]) +
      b"".join(row(["ab", chr(code), "cd"], END) + item(chr(code), END) for code in CONTROLS))
write("screen_writer", "totals-row",
      CLEAR + item("=" * 66) + item(" " * 15) + item("x" * 51, END) + item("y" * 80) + LINE_END)
write("screen_writer", "end-at-80", item("a" * 79) + item("b") + item("c") + item("d" * 100))
write("screen_writer", "at-column-60", item("e" * 59) + item("f" * 30, END) + item(""))
write("screen_writer", "scroll", CLEAR + b"".join(item(f"row {n}", END) for n in range(26)))
write("screen_writer", "tabs-and-controls",
      item("\t") + item("x" * 79 + "\t") + item("\x1c\x1d\x1e\x1f\x0b\x07\x0a\x0d\x0c") + BELL)
write("screen_writer", "colours",
      colour(12) + item("red") + repeated(20, 0xC4) + colour(7) + colour(-1) + colour(32) +
      bytes([0x15]) + struct.pack("<h", -32768) + colour(31) + item("blink"))
write("screen_writer", "blanks", blanks(0) + blanks(-1) + blanks(32767) + blanks(15))
write("screen_writer", "pictures",
      b"".join(picture(i, 0) + picture(i, 1) for i in range(24)) + picture(3, 2 | 4 << 2, bytes([1 | 3 << 1])) +
      picture(7, 3 | 3 << 2, b"#.#") + picture(8, 3 | 2 << 2, b"x#"))
write("screen_writer", "odd-values",
      b"".join(b"\x12" + struct.pack("<I", bits) + b"\x00"
               for bits in (0x7F800000, 0xFF800000, 0x7FC00000, 0x00000001, 0x7F7FFFFF)))
write("screen_writer", "long-items", repeated(4095, 0x41) + repeated(100, 0x42, END))
write("screen_writer", "waiting", b"\x07\x0f\x17\x1f" + item("z", END))


# key_decoder: operation bytes; feed n bytes is ((n - 1) << 2), a timeout is 2, taking k keys
# is (k << 2) | 3.
def feed(data):
    out = b""
    for start in range(0, len(data), 16):
        piece = data[start:start + 16]
        out += bytes([(len(piece) - 1) << 2]) + piece
    return out


def pieces(data, size):
    return b"".join(feed(data[i:i + size]) for i in range(0, len(data), size))


TIMEOUT = b"\x02"
TAKE = bytes([63 << 2 | 3])
write("key_decoder", "csi-arrows", pieces(b"\x1b[A\x1b[1;5B\x1b[5~\x1b[2^r", 1) + TAKE)
write("key_decoder", "ss3-keys", feed(b"\x1bOP\x1bOA\x1bO5Q\x1bOp\x1bOM") + TAKE)
write("key_decoder", "linux-function", pieces(b"\x1b[[A\x1b[[Z\x1b[[\x03", 2))
write("key_decoder", "utf8", feed("é€ñ╔".encode() + b"\xc3(\xe2\x82q\xf0\x9f\x98\x80"))
write("key_decoder", "esc-alone", feed(b"\x1b") + TIMEOUT + feed(b"\x1bq\x1b\x1b[A") + TIMEOUT)
write("key_decoder", "cut-short", feed(b"\x1b[") + TIMEOUT + feed(b"\x1b[1;") + TIMEOUT +
      feed(b"\x1bO") + TIMEOUT + feed(b"\x1b\xc3") + TIMEOUT)
write("key_decoder", "over-long", feed(b"\x1b[" + b"1;" * 20 + b"A" + b"x"))
TABLE = b"".join(b"\x1b[%d~" % n for n in (1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 17, 18, 19,
                                             20, 21, 23, 24, 99))
TABLE += b"".join(b"\x1b[1;%d%c" % (m, c) for m in range(2, 9) for c in b"ABCDEFHPQRS")
TABLE += b"".join(b"\x1b[3;%d~" % m for m in range(2, 9)) + b"\x1b[2$\x1b[2@\x1b[2^\x1b[Z"
TABLE += b"\x1b[a\x1b[b\x1b[c\x1b[d\x1bOa\x1bOd\x1b[1a\x1b[?1A\x1b[1;2;3A\x1b[1:2;5A"
TABLE += b"".join(b"\x1bO%c" % c for c in b"jklmnopqrstuvwxyMXIPQRSABCDEFHGz")
write("key_decoder", "key-table", feed(TABLE) + TAKE)
write("key_decoder", "alt-keys", feed(b"".join(b"\x1b%c" % c for c in
                                              b"azAZ09-=[];'`\\,./\x08\x7f\t\r!")) + TAKE)
write("key_decoder", "letters", feed(b"rRqQcCx\r\n\x03\x7f\x00q"))
write("key_decoder", "mouse-reports", pieces(b"\x1b[M !Q\x1b[M R%q\x1b[M#Cq\x1b[M\x1b\xff", 2) +
      feed(b"\x1b[M ") + TIMEOUT + feed(b"q") + TAKE)
write("key_decoder", "terminal-strings",
      feed(b"\x1b]0;Qx\x07q\x1b]11;rgb:0/0/0\x1b\\q\x1bP1$r0m\x1b\\\x1b_Gi=1\x07R\x1b\\") +
      feed(b"\x1b^Rq\x1b\\\x1bXc\x1b[A\x1b]2;\x1b\x1b[B\x1b]ab") + TIMEOUT + feed(b"q") + TAKE)
write("key_decoder", "string-at-limit", feed(b"\x1b]" + b"Q" * 4095 + b"Rq\x1bP" + b"r" * 4096 + b"q"))
write("key_decoder", "encoded-c1", feed(b"\xc2\x9bR\xc2\x8fR\xc2\x9b5~\xc2\x9dQ\x07q\xc2\x90q\xc2\x9cq") +
      feed(b"\xc2\x9bM !Q\x1b\xc2\x9bA\xc2\x85\xc2q") + TAKE)
