#!/usr/bin/env python3
"""Writes the expected texts of the RAM map's 104 nodes for two pseudo-random RAM images,
built with Python's % operator on the printf format strings of the RAM map's line forms and
from the area tables as the firmware's layouts give them (not from the C++ code).

An image is 0x6000 bytes for emulated 0x9000-0xEFFF; byte i is the high byte of the low
word of a 32-bit linear congruential sequence (x = x * 1103515245 + 12345 mod 2^32, taken
after each step), started at the image's seed. Texts are UTF-8 with CR LF line ends.
Output: one line per node and image, "seed node length sha256", then the full texts of
a few small nodes of the first image, each after a line "text node" and ending with a
line "end".
"""
import hashlib
import os
import struct
import sys

SEEDS = (20261212, 7)


def image(seed):
    x = seed
    out = bytearray(0x6000)
    for i in range(0x6000):
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        out[i] = (x >> 16) & 0xFF
    return bytes(out)


class Fmt:
    def __init__(self, img):
        self.img = img

    def b(self, a):
        return self.img[a - 0x9000]

    def w(self, a):
        return self.b(a) | self.b(a + 1) << 8

    def l(self, a):
        return self.w(a) | self.w(a + 2) << 16

    def sw(self, a):
        v = self.w(a)
        return v - 0x10000 if v >= 0x8000 else v

    def sl(self, a):
        v = self.l(a)
        return v - 0x100000000 if v >= 0x80000000 else v

    @staticmethod
    def lab(label):
        return (" --- " + label if label else "") + "\r\n"

    def header(self, name, start, size):
        return "[%s] start:0x%04X end:0x%04X size:0x%04X (%lu)\r\n" % (name, start, start + size - 1, size, size)

    def hexdump(self, start, count, n):
        s = "     " + "".join(" %02X" % c for c in range(n)) + "\r\n" + "-----" + "---" * n
        for i in range(count):
            if i % n == 0:
                s += "\r\n%04X:" % (start + i)
            s += " %02X" % self.b(start + i)
        return s + "\r\n"

    def hexarea(self, name, start, size, n):
        return self.header(name, start, size) + "\r\n" + self.hexdump(start, size, n)

    COLUMNS = "      mantissa                             exp   no.\r\n" + "-" * 53 + "\r\n"

    def number(self, a, no, label=""):
        digits = " ".join("%02X" % self.b(a + i) for i in range(12)) + "  %04X" % self.w(a + 12)
        return "%04X: %s  #%03d" % (a, digits, no) + self.lab(label)

    def sequence(self, start, size):
        return "".join(self.number(start + off, k + 1) for k, off in enumerate(range(0, size, 14)))

    def numbers(self, name, start, size):
        return self.header(name, start, size) + "\r\n" + self.COLUMNS + self.sequence(start, size)

    def byte(self, a, label=""):
        return "%04X: %02X (%03d)" % (a, self.b(a), self.b(a)) + self.lab(label)

    def word(self, a, label=""):
        return "%04X: %04X (%05d)" % (a, self.w(a), self.w(a)) + self.lab(label)

    def sword(self, a, label=""):
        return "%04X: %04X (% 6d)" % (a, self.w(a), self.sw(a)) + self.lab(label)

    def long(self, a, label=""):
        return "%04X: %08X (% 11d)" % (a, self.l(a), self.sl(a)) + self.lab(label)

    def ulong(self, a, label=""):
        return "%04X: %08X (%010u)" % (a, self.l(a), self.l(a)) + self.lab(label)

    def keypair(self, a, label=""):
        return "%04X: {bKI=%02X, bKO=%02X}" % (a, self.b(a), self.b(a + 1)) + self.lab(label)

    OWNERS = ["A", "B", "C", "D", "ANS", "STACK1", "STACK2", "STACK3", "STACK4", "STACK5", ""]

    def kanri(self, a, count):
        s = ""
        for i in range(count):
            e = a + 2 * i
            g, r = self.b(e), self.b(e + 1)
            s += "%04X: {bGyou=%02X (%03d), bRetu=%02X (%03d)} --- MatKanriAll[%d]  %s\r\n" % (
                e, g, g, r, r, i, self.OWNERS[i])
        return s

    def bytearray_(self, name, a, n):
        s = self.header(name, a, n) + "\r\n"
        for i in range(n):
            s += "%04X: %02X (% 3d) --- [%04lu]\r\n" % (a + i, self.b(a + i), self.b(a + i), i)
        return s

    def longarray(self, name, a):
        s = self.header(name, a, 768) + "\r\n"
        for i in range(192):
            e = a + 4 * i
            s += "%04X: %08X (% 11d) --- [%04lu]\r\n" % (e, self.l(e), self.sl(e), i)
        return s


# ADMINMCS: (group, address, line, label); M = the eleven MatKanriAll lines.
ADMIN = """1 9184 b ModelType|1 9185 b IsTestMode|1 9186 b xListLine|1 9187 b BatteryState|2 9188 M -|
3 919E w NowKeyCode|3 91A0 b KEY_MODIFY|4 91A1 b MODE_Main|4 91A2 b MODE_sub|5 91A3 b StateMain|
5 91A4 b StateDisp|5 91A5 b StateDispSub|5 91A6 b StateInput|5 91A7 b StateInputSub|5 91A8 b StateConve|
5 91A9 b ComplexDispState|6 91AA b SETUP_DISP|6 91AB b SETUP_FIG|6 91AC b IsSetupDOT|6 91AD b SETUP_ANGLE|
6 91AE b IsSetup2D|6 91AF b IsSetupFRACabc|6 91B0 b IsSetupComplexDisp|6 91B1 b IsFrequency|
6 91B2 b Setup_dispEXPI|6 91B3 b IsSetupSimpMAN|6 91B4 b IsSetupMathLineOUT|6 91B5 b SETupAPO|
6 91B6 b SETupTableGX|6 91B7 b IsSetupENGDisp|6 91B8 b IsSetupSeparationDisp|6 91B9 b SETUP_MultiLineFontSize|
6 91BA b IsSetupEqnComplexResult|6 91BB b SETUP_Language|6 91BC b IsSetupSS_AutoCalc|
6 91BD b IsSetupSS_ShowCellNumber|6 91BE b SETUP_QRversion|6 91BF b Setup_algoBackground|
6 91C0 b Setup_algoUnit|6 91C1 b SETUP_OPEN8|7 91C2 b cCursorCode|7 91C3 b cCursorSize;|8 91C4 b bDispTop;|
8 91C5 b bCurGyou;|8 91C6 b bCurRetu;|8 91C7 b bFontSize;|8 91C8 b bWriteType;|8 91C9 b IsWriteVRAM;|
9 91CA b IsRepeatKey;|9 91CB b QRinfo;|9 91CC b Sikisyori1;|9 91CD b Sikisyori2;|10 91CE b ActivePart;|
10 91CF b FcdShift;_|10 91D0 b ExpYsize;_|11 91D1 b YajirushiSymbol;|12 91D2 b IsStatBIOSok;|13 91D3 b InpWidth;_|
14 91D4 w pExecuteDisp;|14 91D8 w pExecuteExp;|15 91DC b IsResScrol;|15 91DD b INEQUL_CODE;|
15 91DE k ICE_GetKey;|15 91E0 b Contrast_for_QR;|15 91E1 b Siml_AnsType;|15 91E2 b IsAddToInputCode;|
15 91E3 b IsDistr_List;|15 91E4 k LastKey;|16 91E6 b MenuOnMenu;|16 91E7 b Contrast;|16 91E8 b DispNo;|
16 91E9 b bCursolPos;|16 91EA b bDispLocateX;|16 91EB b bDispLocateY;|16 91EC b bCursorX;|16 91ED b bCursorY;|
16 91EE b TopPos;|16 91EF b TopPosChr;|16 91F0 b bYArrowLeft;|16 91F1 b bYArrowRight;|16 91F2 w LastCode;|
16 91F4 b bCursolPosLast;|16 91F5 b IconNo;|16 91F6 b IconMenuPage;|16 91F7 b SetupPageNo;|
16 91F8 b STAT_FLAG_X;|16 91F9 b STAT_FLAG_Y;|16 91FA b bSetDispType;|16 91FB b bCursorYTop;|
16 91FC b bCursorYHeight;|16 91FD b natCountMax;|16 91FE b bDispTop2;|16 91FF b GradationType;|
16 9200 b bCalculating;|16 9201 b TableCursor;|16 9202 b TableCalculating;|16 9203 b gRclStrSW;|
16 9204 b ghanten;|16 9205 b IsVerify;|16 9207 b ENGminmax;|16 9208 b IsENGFormat;|16 9209 b CountEnter;|
16 920A b CountCorrect;|16 920B b FactoryTestLock;|16 920C b ErrorToHOME;|16 920D b Store_Enable;|
16 920E b Recall_Enable;|16 920F b Edit_Enable;|16 9210 b FxGx_Define_Enable;|16 9211 b IsResultVerify;|
16 9212 w NextKeyCode;|16 9214 b Mode_OnCHK;|16 9215 b AppDataHojiState;|16 9218 w pExecuteTop;"""


def admin_rows():
    rows = []
    for item in ADMIN.replace("\n", "").split("|"):
        g, a, kind, label = item.split(" ")
        rows.append((int(g), int(a, 16), kind, label.replace("_", " ") if label.endswith("_") else label))
    return rows


def admin_mcs(f, name):
    s = f.header(name, 0x9184, 152) + "\r\n"
    prev = None
    for g, a, kind, label in admin_rows():
        if prev is not None and g != prev:
            s += "\r\n"
        prev = g
        s += {"b": f.byte, "w": f.word, "k": f.keypair}[kind](a, label) if kind != "M" else f.kanri(a, 11)
    return s


def labelled(f, start, labels):
    return f.COLUMNS + "".join(f.number(start + 14 * i, i + 1, lab) for i, lab in enumerate(labels))


def slots(f, name, a):
    return f.header(name, a, 154) + "\r\n" + labelled(
        f, a, ["ANS", "A", "B", "C", "D", "E", "F", "X", "Y", "Z", "PreANS"])


def comp(f, name, a):
    s = f.header(name, a, 196) + "\r\n" + "ANS:\r\n" + f.byte(a) + "\r\n" + "TIMES:\r\n"
    s += "".join(f.byte(a + i, "TIMES_%02d" % i) for i in range(1, 14))
    return s + "\r\n" + "OBCD:\r\n" + f.COLUMNS + f.sequence(a + 14, 182)


def distr(f, name, a):
    return f.header(name, a, 126) + "\r\n" + labelled(
        f, a, ["X?", "\u03c3?", "\u03bc?", "Lower?", "Uper?", "Area?", "Num?", "P?", "\u03bb?"])


def table_range(f, name, a):
    return f.header(name, a, 42) + "\r\n" + f.COLUMNS + f.number(0xBF54, 1, "Start") + f.number(
        0xBF62, 2, "End") + f.number(0xBF70, 3, "Step")


def matrices(f, name, a):
    labels = ["%c%02d" % (m, r * 10 + c) for m in "ABCD" for r in range(1, 5) for c in range(1, 5)]
    return f.header(name, a, 896) + "\r\n" + labelled(f, a, labels)


def ans_matrix(f, name, a):
    labels = ["ANS%02d" % (r * 10 + c) for r in range(1, 5) for c in range(1, 5)]
    return f.header(name, a, 224) + "\r\n" + labelled(f, a, labels)


def stack_matrices(f, name, a):
    labels = ["ST%03d" % (s * 100 + r * 10 + c) for s in range(1, 5) for r in range(1, 5) for c in range(1, 5)]
    labels += ["ST%03d" % (500 + r * 10 + c) for r in range(1, 5) for c in range(1, 6)]
    return f.header(name, a, 1176) + "\r\n" + labelled(f, a, labels)


def vectors(f, name, a):
    labels = ["%c%02d" % (m, 10 + c) for m in "ABCD" for c in range(1, 4)]
    return f.header(name, a, 168) + "\r\n" + labelled(f, a, labels)


def lines(f, fields):
    """fields: list of (kind, address, label, number); kinds n w s l u C B."""
    s = ""
    for kind, a, label, no in fields:
        if kind == "C":
            s += f.COLUMNS
        elif kind == "B":
            s += "\r\n"
        elif kind == "n":
            s += f.number(a, no, label)
        else:
            s += {"w": f.word, "s": f.sword, "l": f.long, "u": f.ulong}[kind](a, label)
    return s


def parse(text):
    out = []
    for item in text.split(";"):
        item = item.strip()
        if item in ("C", "B"):
            out.append((item, 0, "", 0))
            continue
        parts = item.split(" ")
        kind, a, label = parts[0], int(parts[1], 16), parts[2]
        out.append((kind, a, label, int(parts[3]) if len(parts) > 3 else 0))
    return out


GRAPH_DATA = parse("""C; n B552 xmin 1; n B560 xmax 2; n B56E xscale 3; n B57C xdot 4; n B58A ymin 5;
n B598 ymax 6; n B5A6 yscale 7; B; w B5B4 show_fx; w B5B6 show_gx; w B5B8 fx_ineq; w B5BA gx_ineq;
w B5BC line_type_fx; w B5BE line_type_gx; B; w B5CA ineq_type; w B5C6 derivative_on; w B5C8 function_on; B;
w B5C4 label_on; w B5C0 grid_on; w B5C2 axis_on; B; w B5CC zoom_factor""")

# The graph application's work area at its own addresses; the four row and column values
# that it keeps as 32-bit signed numbers print in the 32-bit form.
GRAPH_WORK = parse("""C; n BA68 graph_xmin 1; n BA76 graph_xmax 2; n BA84 graph_dotx 3; n BA92 graph_ymin 4;
n BAA0 graph_ymax 5; n BAAE graph_doty 6; n BABC graph_center 7; n BACA graph_center_y 8;
n BAD8 graph_scale_x 9; n BAE6 graph_scale_y 10; B; C; n BAF4 graph_gsolve_input 1; B;
w BB02 graph_show_fx; w BB04 graph_show_gx; w BB06 graph_edit_fxgx; B; l C108 graph_x_axis; l C10C graph_y_axis; B;
w C110 graph_grid_on; w C112 graph_label_on; w C114 graph_axis_on; w C116 graph_derivative_on;
w C118 graph_function_on; B; w C11A graph_operation; w C11C graph_view_id; w C11E graph_selected_item_index; B;
l C3D4 graph_lineCount; w C3D8 graph_line_type_fx; w C3DA graph_line_type_gx; B; w C3DC graph_fx_ineq;
w C3DE graph_gx_ineq; w C3E0 graph_ineq_calc; B; w C3E4 graph_zoom_factor; w C3E2 graph_zoom_mode; B;
C; n C3E6 graph_autozoom_ymin 1; n C3F4 graph_autozoom_ymax 2; B; l C404 graph_pan_y; w C408 graph_all_cal; B;
w C40A graph_last_err""")

LINE_RESULT = parse("""u C038 pLines[0]; u C03C pLines[1]; u C040 pLines[2]; B; C; n C044 zoomScale 1;
n C052 center 2; B; C; n C060 min 1; n C06E max 2; n C07C scaleSize 3""")


def dice(f, name, a):
    s = f.header(name, a, 750) + "\r\n"
    sb = lambda v: v - 256 if v >= 128 else v
    for r in range(250):
        e = a + 3 * r
        s += "%04X: { " % e + ", ".join("%02X (% 4d)" % (f.b(e + i), sb(f.b(e + i))) for i in range(3))
        s += " } --- dice_table[%d]\r\n" % r
    return s


def prob(count):
    def run(f, name, a):
        s = f.header(name, a, 16 * count) + "\r\n" + "DiceProbData\r\n" + f.COLUMNS
        for i in range(count):
            s += f.word(a + 16 * i, "Count") + f.number(a + 16 * i + 2, i + 1, "ProbData")
        return s
    return run


def line_data(f, name, a):
    s = f.header(name, a, 130) + "\r\n" + f.word(a, "line_type") + "\r\n" + "line_data_a[50]\r\n"
    s += f.hexdump(a + 2, 50, 16) + "\r\n" + "line_data_b[50]\r\n" + f.hexdump(a + 52, 50, 16) + "\r\n"
    return s + f.COLUMNS + f.number(a + 102, 1, "line_obcd_a") + f.number(a + 116, 2, "line_obcd_b")


def circle(f, name, a):
    return (f.header(name, a, 100) + "\r\n" + "circle_data_a[50]\r\n" + f.hexdump(a, 50, 16) + "\r\n" +
            "circle_data_b[50]\r\n" + f.hexdump(a + 50, 50, 16))


def listed(fields, size):
    return lambda f, name, a: f.header(name, a, size) + "\r\n" + lines(f, fields)


def kanri(f, name, a):
    return f.header(name, a, 8) + "\r\n" + f.kanri(a, 4) + "\r\n"


def bytes_(n):
    return lambda f, name, a: f.bytearray_(name, a, n)


# (name, parent, start, end, form); form: ("h", n) hex, ("n",) numbers, or a listing.
H16, H24, N = ("h", 16), ("h", 24), ("n",)
NODES = [
    ("RAM", None, 0x9000, 0xEFFF, H16), ("MAIN", 0, 0x9000, 0x9931, H16),
    ("CALBIOSWORKTOP", 1, 0x9000, 0x90C7, H16), ("FUNCSTACKTOP", 1, 0x90C8, 0x90F7, H16),
    ("NUMSTACKTOP", 1, 0x90F8, 0x9183, N), ("ADMINTOP", 1, 0x9184, 0x924B, H16),
    ("ADMINMCS", 5, 0x9184, 0x921B, lambda f, name, a: admin_mcs(f, name)), ("KEKKADATA", 1, 0x924C, 0x9267, N),
    ("INPUTBUFTOP", 1, 0x9268, 0x932F, H16), ("CALCBUFTOP", 1, 0x9330, 0x93F7, H16),
    ("MULTIREPBUFTOP", 1, 0x93F8, 0x9587, H16), ("EXECODEBUFTOP", 1, 0x9588, 0x964F, H16),
    ("RAN", 1, 0x9650, 0x965D, N), ("OBCD_RE", 1, 0x965E, 0x96F7, slots), ("OBCD_IM", 1, 0x96F8, 0x9791, slots),
    ("SOLVE_VAL_NO", 1, 0x9792, 0x9793, H16), ("CALC_VAL_LIST_P", 1, 0x9794, 0x9795, H16),
    ("CALC_VAL_LIST", 1, 0x9796, 0x97A1, H16), ("TBL_FX_KEEP", 1, 0x97A2, 0x9869, H16),
    ("TBL_GX_KEEP", 1, 0x986A, 0x9931, H16), ("APPDATA", 0, 0x9932, 0xBA67, H16),
    ("STAT", 20, 0x9932, 0xA1F5, H16), ("List", 21, 0x9932, 0xA1F1, N), ("ModeType", 21, 0xA1F2, 0xA1F3, H16),
    ("xListLine", 21, 0xA1F4, 0xA1F5, H16), ("MAT", 20, 0xA1F6, 0xA57D, H16),
    ("ABCD", 25, 0xA1F6, 0xA575, matrices), ("Kanri", 25, 0xA576, 0xA57D, kanri),
    ("VECT", 20, 0xA57E, 0xA62D, H16), ("ABCD", 28, 0xA57E, 0xA625, vectors), ("Kanri", 28, 0xA626, 0xA62D, kanri),
    ("DISTR", 20, 0xA62E, 0xA6AB, H16), ("Data", 31, 0xA62E, 0xA6AB, distr), ("SS", 20, 0xA6AC, 0xB1CD, H16),
    ("Data", 33, 0xA6AC, 0xAFF7, N), ("Kanri", 33, 0xAFF8, 0xB1B9, H16), ("MCS", 33, 0xB1BA, 0xB1CD, H16),
    ("ALGO", 20, 0xB1CE, 0xB551, H16), ("GRAPH", 20, 0xB552, 0xB5CD, H16),
    ("vwin, etc.", 38, 0xB552, 0xB5CD, listed(GRAPH_DATA, 124)), ("APPWORK", 0, 0xBA68, 0xC61F, H16),
    ("COMP", 40, 0xBA68, 0xBB2B, H16), ("ANS/TIMES/OBCD", 41, 0xBA68, 0xBB2B, comp),
    ("STAT", 40, 0xBA68, 0xC4E9, H16), ("List", 43, 0xBA68, 0xC327, N), ("CALSTATDATA", 43, 0xC328, 0xC415, N),
    ("MATVCTEQN", 40, 0xBA68, 0xC4A3, H16), ("ABCD", 46, 0xBA68, 0xBDE7, matrices),
    ("ANS", 46, 0xBDE8, 0xBEC7, ans_matrix), ("ST", 46, 0xBEC8, 0xC35F, stack_matrices),
    ("VERIFY_Data", 46, 0xC360, 0xC497, H16), ("VERIFY_Kanri", 46, 0xC498, 0xC4A3, H16),
    ("TABLE", 40, 0xBA68, 0xBF7D, H16), ("Data", 52, 0xBA68, 0xBF53, N),
    ("Start/End/Step", 52, 0xBF54, 0xBF7D, table_range), ("DISTR", 40, 0xBA68, 0xC201, H16),
    ("List", 55, 0xBA68, 0xBF53, N), ("Result", 55, 0xBF54, 0xC183, N), ("Data", 55, 0xC184, 0xC201, distr),
    ("SPREADSHEET", 40, 0xBA68, 0xC5D1, H16), ("Data", 59, 0xBA68, 0xC3B3, N), ("Fill", 59, 0xC3B4, 0xC3FB, H16),
    ("Kanri", 59, 0xC3FC, 0xC5BD, H16), ("MCS", 59, 0xC5BE, 0xC5D1, H16), ("ALGORITHM", 40, 0xBA68, 0xBE4F, H16),
    ("Data", 64, 0xBA68, 0xBDEB, H16), ("MCS", 64, 0xBDEC, 0xBE4F, H16), ("MATHBOX", 40, 0xBA68, 0xC0F1, H16),
    ("now_page", 67, 0xBA68, 0xBA68, H16), ("pageno", 67, 0xBA69, 0xBA69, H16),
    ("dice_table", 67, 0xBA6A, 0xBD57, dice), ("dicecoin_num", 67, 0xBD66, 0xBD66, H16),
    ("dicecoin_attempts", 67, 0xBD58, 0xBD65, N), ("dicecoin_results", 67, 0xBD67, 0xBD67, H16),
    ("DiceProbData", 67, 0xBD68, 0xBE67, prob(16)), ("CoinProbData", 67, 0xBE68, 0xBEA7, prob(4)),
    ("line_a", 67, 0xBEA8, 0xBF29, line_data), ("line_b", 67, 0xBF2A, 0xBFAB, line_data),
    ("line_c", 67, 0xBFAC, 0xC02D, line_data), ("now_edit_line", 67, 0xC030, 0xC033, H16),
    ("line_review", 67, 0xC034, 0xC035, H16), ("line_result_data", 67, 0xC038, 0xC08B, listed(LINE_RESULT, 84)),
    ("circle_type", 67, 0xC08C, 0xC08D, H16), ("unit", 67, 0xC08E, 0xC0F1, circle),
    ("GRAPH", 40, 0xBA68, 0xC40B, H16), ("v-win, etc.", 84, 0xBA68, 0xC40B, listed(GRAPH_WORK, 2468)),
    ("loc_y_fx", 84, 0xBB08, 0xBE07, lambda f, name, a: f.longarray(name, a)),
    ("loc_y_gx", 84, 0xBE08, 0xC107, lambda f, name, a: f.longarray(name, a)),
    ("err_fx", 84, 0xC120, 0xC1DF, bytes_(192)), ("err_gx", 84, 0xC1E0, 0xC29F, bytes_(192)),
    ("grid_x", 84, 0xC2A0, 0xC35F, bytes_(192)), ("grid_y", 84, 0xC360, 0xC39F, bytes_(64)),
    ("Y_Keep", 84, 0xC3A0, 0xC3D3, bytes_(52)), ("WORK", 0, 0xC620, 0xCA53, H16),
    ("RAM_CHECK_ADR", 93, 0xC620, 0xC62F, H16), ("ROOTCALWORK", 93, 0xC630, 0xC85F, H16),
    ("NATDISPWORK", 93, 0xC860, 0xCA4F, H16), ("NATDISPWORK2", 93, 0xCA50, 0xCA53, H16),
    ("VRAM", 0, 0xCA54, 0xE253, H16), ("VRAM", 98, 0xCA54, 0xD053, H24), ("VRAMUPPER", 98, 0xD054, 0xD653, H24),
    ("VRAM2", 98, 0xD654, 0xDC53, H24), ("VRAM2UPPER", 98, 0xDC54, 0xE253, H24), ("CSTACK", 0, 0xE254, 0xEFFF, H16),
]
assert len(NODES) == 104


def node_text(f, node):
    name, _, start, end, form = node
    size = end - start + 1
    if form == N:
        return f.numbers(name, start, size)
    if isinstance(form, tuple):
        return f.hexarea(name, start, size, form[1])
    return form(f, name, start)


SHOWN_WHOLE = (6, 13, 39, 42, 58, 74, 75, 81, 85)


def main():
    out = []
    for seed in SEEDS:
        f = Fmt(image(seed))
        for i, node in enumerate(NODES):
            text = node_text(f, node).encode("utf-8")
            out.append("%d %d %d %s" % (seed, i, len(text), hashlib.sha256(text).hexdigest()))
    f = Fmt(image(SEEDS[0]))
    for i in SHOWN_WHOLE:
        out.append("text %d" % i)
        out.extend(node_text(f, NODES[i]).split("\r\n")[:-1])
        out.append("end")
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ram_map_texts.txt")
    with open(path, "w", encoding="utf-8", newline="\n") as file:
        file.write("\n".join(out) + "\n")


if __name__ == "__main__":
    sys.exit(main())
