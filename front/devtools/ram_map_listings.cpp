/*
 * Holds the RAM map's listings: tables of labelled lines at fixed emulated addresses, and the
 * formatters that write one node's text, each beginning with the area header and a blank line.
 * Table-driven listings pass through FormatLines, which finds each line's bytes by its own address
 * through RamDumpFormatter::At. The tables may therefore follow topic rather than address order,
 * and the area pointer only feeds the header. The other formatters stride through the area pointer
 * and build each label from the index. Accessors expose the tables, and LineFormWidth gives the
 * bytes each line form covers.
 */
#include "front/devtools/ram_map_listings.h"

#include <cstdio>

namespace {

using L = LineForm;

// The system variables in the firmware's order, by group; a blank line stands between
// two groups. The three 4-byte references show their low-order word.
constexpr AdminMcsRow AdminMcsRows[] = {
    {1, 0x9184, 1, L::Byte, "ModelType"},
    {1, 0x9185, 1, L::Byte, "IsTestMode"},
    {1, 0x9186, 1, L::Byte, "xListLine"},
    {1, 0x9187, 1, L::Byte, "BatteryState"},
    {2, 0x9188, 22, L::MatKanriAll, ""},
    {3, 0x919E, 2, L::Word, "NowKeyCode"},
    {3, 0x91A0, 1, L::Byte, "KEY_MODIFY"},
    {4, 0x91A1, 1, L::Byte, "MODE_Main"},
    {4, 0x91A2, 1, L::Byte, "MODE_sub"},
    {5, 0x91A3, 1, L::Byte, "StateMain"},
    {5, 0x91A4, 1, L::Byte, "StateDisp"},
    {5, 0x91A5, 1, L::Byte, "StateDispSub"},
    {5, 0x91A6, 1, L::Byte, "StateInput"},
    {5, 0x91A7, 1, L::Byte, "StateInputSub"},
    {5, 0x91A8, 1, L::Byte, "StateConve"},
    {5, 0x91A9, 1, L::Byte, "ComplexDispState"},
    {6, 0x91AA, 1, L::Byte, "SETUP_DISP"},
    {6, 0x91AB, 1, L::Byte, "SETUP_FIG"},
    {6, 0x91AC, 1, L::Byte, "IsSetupDOT"},
    {6, 0x91AD, 1, L::Byte, "SETUP_ANGLE"},
    {6, 0x91AE, 1, L::Byte, "IsSetup2D"},
    {6, 0x91AF, 1, L::Byte, "IsSetupFRACabc"},
    {6, 0x91B0, 1, L::Byte, "IsSetupComplexDisp"},
    {6, 0x91B1, 1, L::Byte, "IsFrequency"},
    {6, 0x91B2, 1, L::Byte, "Setup_dispEXPI"},
    {6, 0x91B3, 1, L::Byte, "IsSetupSimpMAN"},
    {6, 0x91B4, 1, L::Byte, "IsSetupMathLineOUT"},
    {6, 0x91B5, 1, L::Byte, "SETupAPO"},
    {6, 0x91B6, 1, L::Byte, "SETupTableGX"},
    {6, 0x91B7, 1, L::Byte, "IsSetupENGDisp"},
    {6, 0x91B8, 1, L::Byte, "IsSetupSeparationDisp"},
    {6, 0x91B9, 1, L::Byte, "SETUP_MultiLineFontSize"},
    {6, 0x91BA, 1, L::Byte, "IsSetupEqnComplexResult"},
    {6, 0x91BB, 1, L::Byte, "SETUP_Language"},
    {6, 0x91BC, 1, L::Byte, "IsSetupSS_AutoCalc"},
    {6, 0x91BD, 1, L::Byte, "IsSetupSS_ShowCellNumber"},
    {6, 0x91BE, 1, L::Byte, "SETUP_QRversion"},
    {6, 0x91BF, 1, L::Byte, "Setup_algoBackground"},
    {6, 0x91C0, 1, L::Byte, "Setup_algoUnit"},
    {6, 0x91C1, 1, L::Byte, "SETUP_OPEN8"},
    {7, 0x91C2, 1, L::Byte, "cCursorCode"},
    {7, 0x91C3, 1, L::Byte, "cCursorSize;"},
    {8, 0x91C4, 1, L::Byte, "bDispTop;"},
    {8, 0x91C5, 1, L::Byte, "bCurGyou;"},
    {8, 0x91C6, 1, L::Byte, "bCurRetu;"},
    {8, 0x91C7, 1, L::Byte, "bFontSize;"},
    {8, 0x91C8, 1, L::Byte, "bWriteType;"},
    {8, 0x91C9, 1, L::Byte, "IsWriteVRAM;"},
    {9, 0x91CA, 1, L::Byte, "IsRepeatKey;"},
    {9, 0x91CB, 1, L::Byte, "QRinfo;"},
    {9, 0x91CC, 1, L::Byte, "Sikisyori1;"},
    {9, 0x91CD, 1, L::Byte, "Sikisyori2;"},
    {10, 0x91CE, 1, L::Byte, "ActivePart;"},
    {10, 0x91CF, 1, L::Byte, "FcdShift; "},
    {10, 0x91D0, 1, L::Byte, "ExpYsize; "},
    {11, 0x91D1, 1, L::Byte, "YajirushiSymbol;"},
    {12, 0x91D2, 1, L::Byte, "IsStatBIOSok;"},
    {13, 0x91D3, 1, L::Byte, "InpWidth; "},
    {14, 0x91D4, 4, L::Word, "pExecuteDisp;"},
    {14, 0x91D8, 4, L::Word, "pExecuteExp;"},
    {15, 0x91DC, 1, L::Byte, "IsResScrol;"},
    {15, 0x91DD, 1, L::Byte, "INEQUL_CODE;"},
    {15, 0x91DE, 2, L::KeyPair, "ICE_GetKey;"},
    {15, 0x91E0, 1, L::Byte, "Contrast_for_QR;"},
    {15, 0x91E1, 1, L::Byte, "Siml_AnsType;"},
    {15, 0x91E2, 1, L::Byte, "IsAddToInputCode;"},
    {15, 0x91E3, 1, L::Byte, "IsDistr_List;"},
    {15, 0x91E4, 2, L::KeyPair, "LastKey;"},
    {16, 0x91E6, 1, L::Byte, "MenuOnMenu;"},
    {16, 0x91E7, 1, L::Byte, "Contrast;"},
    {16, 0x91E8, 1, L::Byte, "DispNo;"},
    {16, 0x91E9, 1, L::Byte, "bCursolPos;"},
    {16, 0x91EA, 1, L::Byte, "bDispLocateX;"},
    {16, 0x91EB, 1, L::Byte, "bDispLocateY;"},
    {16, 0x91EC, 1, L::Byte, "bCursorX;"},
    {16, 0x91ED, 1, L::Byte, "bCursorY;"},
    {16, 0x91EE, 1, L::Byte, "TopPos;"},
    {16, 0x91EF, 1, L::Byte, "TopPosChr;"},
    {16, 0x91F0, 1, L::Byte, "bYArrowLeft;"},
    {16, 0x91F1, 1, L::Byte, "bYArrowRight;"},
    {16, 0x91F2, 2, L::Word, "LastCode;"},
    {16, 0x91F4, 1, L::Byte, "bCursolPosLast;"},
    {16, 0x91F5, 1, L::Byte, "IconNo;"},
    {16, 0x91F6, 1, L::Byte, "IconMenuPage;"},
    {16, 0x91F7, 1, L::Byte, "SetupPageNo;"},
    {16, 0x91F8, 1, L::Byte, "STAT_FLAG_X;"},
    {16, 0x91F9, 1, L::Byte, "STAT_FLAG_Y;"},
    {16, 0x91FA, 1, L::Byte, "bSetDispType;"},
    {16, 0x91FB, 1, L::Byte, "bCursorYTop;"},
    {16, 0x91FC, 1, L::Byte, "bCursorYHeight;"},
    {16, 0x91FD, 1, L::Byte, "natCountMax;"},
    {16, 0x91FE, 1, L::Byte, "bDispTop2;"},
    {16, 0x91FF, 1, L::Byte, "GradationType;"},
    {16, 0x9200, 1, L::Byte, "bCalculating;"},
    {16, 0x9201, 1, L::Byte, "TableCursor;"},
    {16, 0x9202, 1, L::Byte, "TableCalculating;"},
    {16, 0x9203, 1, L::Byte, "gRclStrSW;"},
    {16, 0x9204, 1, L::Byte, "ghanten;"},
    {16, 0x9205, 1, L::Byte, "IsVerify;"},
    {16, 0x9207, 1, L::Byte, "ENGminmax;"},
    {16, 0x9208, 1, L::Byte, "IsENGFormat;"},
    {16, 0x9209, 1, L::Byte, "CountEnter;"},
    {16, 0x920A, 1, L::Byte, "CountCorrect;"},
    {16, 0x920B, 1, L::Byte, "FactoryTestLock;"},
    {16, 0x920C, 1, L::Byte, "ErrorToHOME;"},
    {16, 0x920D, 1, L::Byte, "Store_Enable;"},
    {16, 0x920E, 1, L::Byte, "Recall_Enable;"},
    {16, 0x920F, 1, L::Byte, "Edit_Enable;"},
    {16, 0x9210, 1, L::Byte, "FxGx_Define_Enable;"},
    {16, 0x9211, 1, L::Byte, "IsResultVerify;"},
    {16, 0x9212, 2, L::Word, "NextKeyCode;"},
    {16, 0x9214, 1, L::Byte, "Mode_OnCHK;"},
    {16, 0x9215, 1, L::Byte, "AppDataHojiState;"},
    {16, 0x9218, 4, L::Word, "pExecuteTop;"},
};

// The graph's lasting data; its words are listed by topic, not in address order.
constexpr ListingLine GraphDataLines[] = {
    {L::Columns, 0, ""},
    {L::Number, 0xB552, "xmin", 1},
    {L::Number, 0xB560, "xmax", 2},
    {L::Number, 0xB56E, "xscale", 3},
    {L::Number, 0xB57C, "xdot", 4},
    {L::Number, 0xB58A, "ymin", 5},
    {L::Number, 0xB598, "ymax", 6},
    {L::Number, 0xB5A6, "yscale", 7},
    {L::Blank, 0, ""},
    {L::Word, 0xB5B4, "show_fx"},
    {L::Word, 0xB5B6, "show_gx"},
    {L::Word, 0xB5B8, "fx_ineq"},
    {L::Word, 0xB5BA, "gx_ineq"},
    {L::Word, 0xB5BC, "line_type_fx"},
    {L::Word, 0xB5BE, "line_type_gx"},
    {L::Blank, 0, ""},
    {L::Word, 0xB5CA, "ineq_type"},
    {L::Word, 0xB5C6, "derivative_on"},
    {L::Word, 0xB5C8, "function_on"},
    {L::Blank, 0, ""},
    {L::Word, 0xB5C4, "label_on"},
    {L::Word, 0xB5C0, "grid_on"},
    {L::Word, 0xB5C2, "axis_on"},
    {L::Blank, 0, ""},
    {L::Word, 0xB5CC, "zoom_factor"},
};

// The graph's work area: the view window and the settings in use, with the columns' rows
// and states listed under nodes of their own.
constexpr ListingLine GraphWorkLines[] = {
    {L::Columns, 0, ""},
    {L::Number, 0xBA68, "graph_xmin", 1},
    {L::Number, 0xBA76, "graph_xmax", 2},
    {L::Number, 0xBA84, "graph_dotx", 3},
    {L::Number, 0xBA92, "graph_ymin", 4},
    {L::Number, 0xBAA0, "graph_ymax", 5},
    {L::Number, 0xBAAE, "graph_doty", 6},
    {L::Number, 0xBABC, "graph_center", 7},
    {L::Number, 0xBACA, "graph_center_y", 8},
    {L::Number, 0xBAD8, "graph_scale_x", 9},
    {L::Number, 0xBAE6, "graph_scale_y", 10},
    {L::Blank, 0, ""},
    {L::Columns, 0, ""},
    {L::Number, 0xBAF4, "graph_gsolve_input", 1},
    {L::Blank, 0, ""},
    {L::Word, 0xBB02, "graph_show_fx"},
    {L::Word, 0xBB04, "graph_show_gx"},
    {L::Word, 0xBB06, "graph_edit_fxgx"},
    {L::Blank, 0, ""},
    {L::Long, 0xC108, "graph_x_axis"},
    {L::Long, 0xC10C, "graph_y_axis"},
    {L::Blank, 0, ""},
    {L::Word, 0xC110, "graph_grid_on"},
    {L::Word, 0xC112, "graph_label_on"},
    {L::Word, 0xC114, "graph_axis_on"},
    {L::Word, 0xC116, "graph_derivative_on"},
    {L::Word, 0xC118, "graph_function_on"},
    {L::Blank, 0, ""},
    {L::Word, 0xC11A, "graph_operation"},
    {L::Word, 0xC11C, "graph_view_id"},
    {L::Word, 0xC11E, "graph_selected_item_index"},
    {L::Blank, 0, ""},
    {L::Long, 0xC3D4, "graph_lineCount"},
    {L::Word, 0xC3D8, "graph_line_type_fx"},
    {L::Word, 0xC3DA, "graph_line_type_gx"},
    {L::Blank, 0, ""},
    {L::Word, 0xC3DC, "graph_fx_ineq"},
    {L::Word, 0xC3DE, "graph_gx_ineq"},
    {L::Word, 0xC3E0, "graph_ineq_calc"},
    {L::Blank, 0, ""},
    {L::Word, 0xC3E4, "graph_zoom_factor"},
    {L::Word, 0xC3E2, "graph_zoom_mode"},
    {L::Blank, 0, ""},
    {L::Columns, 0, ""},
    {L::Number, 0xC3E6, "graph_autozoom_ymin", 1},
    {L::Number, 0xC3F4, "graph_autozoom_ymax", 2},
    {L::Blank, 0, ""},
    {L::Long, 0xC404, "graph_pan_y"},
    {L::Word, 0xC408, "graph_all_cal"},
    {L::Blank, 0, ""},
    {L::Word, 0xC40A, "graph_last_err"},
};

// Three 14-byte numbers back to back from 0xBF54, filling the 42 bytes of the Start/End/Step node.
constexpr ListingLine TableRangeLines[] = {
    {L::Columns, 0, ""},
    {L::Number, 0xBF54, "Start", 1},
    {L::Number, 0xBF62, "End", 2},
    {L::Number, 0xBF70, "Step", 3},
};

// The number line's view record; the three references to the line records are 32-bit.
constexpr ListingLine LineResultLines[] = {
    {L::UnsignedLong, 0xC038, "pLines[0]"},
    {L::UnsignedLong, 0xC03C, "pLines[1]"},
    {L::UnsignedLong, 0xC040, "pLines[2]"},
    {L::Blank, 0, ""},
    {L::Columns, 0, ""},
    {L::Number, 0xC044, "zoomScale", 1},
    {L::Number, 0xC052, "center", 2},
    {L::Blank, 0, ""},
    {L::Columns, 0, ""},
    {L::Number, 0xC060, "min", 1},
    {L::Number, 0xC06E, "max", 2},
    {L::Number, 0xC07C, "scaleSize", 3},
};

// Writes one table line from the bytes at p; Columns, Blank and Text read none of them.
void FormatLine(const RamDumpFormatter& f, std::string& out, const ListingLine& line, const uint8_t* p) {
  switch (line.form) {
    case L::Byte:
      f.FormatByteLine(out, p, line.label);
      break;
    case L::Word:
      f.FormatWordLine(out, p, line.label);
      break;
    case L::SignedWord:
      f.FormatSignedWordLine(out, p, line.label);
      break;
    case L::Long:
      f.FormatLongLine(out, p, line.label);
      break;
    case L::UnsignedLong:
      f.FormatUnsignedLongLine(out, p, line.label);
      break;
    case L::KeyPair:
      f.FormatKeyPairLine(out, p, line.label);
      break;
    case L::MatKanriAll:
      // Always 11 two-byte entries, 22 bytes, the same as LineFormWidth gives; the line's label is
      // not printed.
      f.FormatMatKanriAll(out, p, 11);
      break;
    case L::Number:
      // The number comes from the table, so numbering restarts at 1 after each Columns heading, as
      // in GraphWorkLines.
      f.FormatNumberLine(out, p, line.number, line.label);
      break;
    case L::Columns:
      RamDumpFormatter::FormatNumberColumns(out);
      break;
    case L::Blank:
      out += "\r\n";
      break;
    case L::Text:
      // The label is appended alone, with no line end.
      out += line.label;
      break;
  }
}

// Lines at emulated addresses.
void FormatLines(const RamDumpFormatter& f, std::string& out, std::span<const ListingLine> lines) {
  // Each line is located by its own address, not by an offset from the node's area.
  for (const ListingLine& line : lines) FormatLine(f, out, line, f.At(line.address));
}

// Every listing opens with these two lines: the area header, which ends its own line, and then a
// blank line.
void Header(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p,
            uint32_t size) {
  f.FormatAreaHeader(out, name, p, size);
  out += "\r\n";
}

// Numbers back to back, each labelled.
template <typename LabelOf>
void FormatLabelledNumbers(const RamDumpFormatter& f, std::string& out, const uint8_t* p, int count,
                           LabelOf labelOf) {
  RamDumpFormatter::FormatNumberColumns(out);
  // Numbers follow one another at 14-byte strides and are numbered from 1.
  for (int i = 0; i < count; ++i) f.FormatNumberLine(out, p + 14 * i, i + 1, labelOf(i));
}

// The format ignores arguments it does not use; the result is cut at 23 characters, the buffer
// less its terminator.
std::string Printed(const char* format, int a, int b = 0, int c = 0) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

}  // namespace

// The bytes of RAM a form shows; Columns, Blank and Text show none and give 0.
unsigned LineFormWidth(LineForm form) {
  switch (form) {
    case L::Byte:
      return 1;
    case L::Word:
    case L::SignedWord:
    case L::KeyPair:
      return 2;
    case L::Long:
    case L::UnsignedLong:
      return 4;
    case L::MatKanriAll:
      return 22;
    case L::Number:
      return 14;
    default:
      return 0;
  }
}

std::span<const AdminMcsRow> AdminMcsListing() {
  // Each accessor returns a span over a static table, valid for the whole run.
  return AdminMcsRows;
}
std::span<const ListingLine> GraphDataListing() {
  return GraphDataLines;
}
std::span<const ListingLine> GraphWorkListing() {
  return GraphWorkLines;
}
std::span<const ListingLine> TableRangeListing() {
  return TableRangeLines;
}
std::span<const ListingLine> LineResultListing() {
  return LineResultLines;
}

void FormatAdminMcs(const RamDumpFormatter& f, std::string& out, std::string_view name) {
  // The header spans 152 bytes from 0x9184: the last row, pExecuteTop, takes 4 bytes at 0x9218 and
  // ends at 0x921C = 0x9184 + 152.
  Header(f, out, name, f.At(0x9184), 152);
  // Starting from the first row's group keeps a blank line from coming before the first row.
  int group = AdminMcsRows[0].group;
  for (const AdminMcsRow& row : AdminMcsRows) {
    // A change of group, as from 1 to 2 at 0x9188, puts a blank line before the row.
    if (row.group != group) out += "\r\n";
    group = row.group;
    // A Word row of 4 bytes shows only its low-order word, and the MatKanriAll row prints its 11
    // entries without a label.
    FormatLine(f, out, ListingLine{row.form, row.address, row.label}, f.At(row.address));
  }
}

void FormatVariableSlots(const RamDumpFormatter& f, std::string& out, std::string_view name,
                         const uint8_t* p) {
  Header(f, out, name, p, 154);
  // Eleven 14-byte numbers fill the 154 bytes; index 0 is ANS, 1-6 give 'A' + i - 1, 7-9 give 'X'
  // + i - 7 (so 7 gives X), and 10 is PreANS.
  FormatLabelledNumbers(f, out, p, 11, [](int i) -> std::string {
    if (i == 0) return "ANS";
    if (i == 10) return "PreANS";
    // A to F, then on with X, Y, Z.
    return std::string(1, static_cast<char>(i <= 6 ? 'A' + i - 1 : 'X' + i - 7));
  });
}

void FormatCompWork(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p) {
  Header(f, out, name, p, 196);
  out += "ANS:\r\n";
  // Byte 0 is printed without a label, under its own heading.
  f.FormatByteLine(out, p, {});
  out += "\r\nTIMES:\r\n";
  // Bytes 1 to 13, labelled TIMES_01 to TIMES_13.
  for (int i = 1; i <= 13; ++i) f.FormatByteLine(out, p + i, Printed("TIMES_%02d", i));
  out += "\r\nOBCD:\r\n";
  RamDumpFormatter::FormatNumberColumns(out);
  // Thirteen numbers from byte 14, 182 bytes in all, end exactly at the node's 196.
  f.FormatNumberSequence(out, p + 14, 13 * 14);
}

void FormatDistrData(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p) {
  static constexpr const char* Labels[] = {"X?",    "\u03C3?", "\u03BC?", "Lower?", "Uper?",
                                           "Area?", "Num?",    "P?",      "\u03BB?"};
  Header(f, out, name, p, 126);
  // 9 x 14 = 126 bytes, the size of both DISTR Data nodes.
  FormatLabelledNumbers(f, out, p, 9, [](int i) { return Labels[i]; });
}

void FormatTableRange(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p) {
  Header(f, out, name, p, 42);
  // The node pointer only serves the header; the three numbers are found by their addresses.
  FormatLines(f, out, TableRangeLines);
}

void FormatMatrixElements(const RamDumpFormatter& f, std::string& out, std::string_view name,
                          const uint8_t* p) {
  Header(f, out, name, p, 896);
  // Four 4 x 4 matrices of 16 numbers each: the letter is 'A' + i / 16 and the digits are the row
  // and column, so i = 21 gives 'B' and 11 + 10 + 1, which is B22.
  FormatLabelledNumbers(f, out, p, 64,
                        [](int i) { return Printed("%c%02d", 'A' + i / 16, 11 + i % 16 / 4 * 10 + i % 4); });
}

void FormatAnsMatrix(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p) {
  Header(f, out, name, p, 224);
  // One 4 x 4 matrix: i = 6 gives 11 + 10 + 2, which is ANS23.
  FormatLabelledNumbers(f, out, p, 16, [](int i) { return Printed("ANS%02d", 11 + i / 4 * 10 + i % 4); });
}

void FormatStackMatrices(const RamDumpFormatter& f, std::string& out, std::string_view name,
                         const uint8_t* p) {
  Header(f, out, name, p, 1176);
  // Stacks 1-4 are 4 x 4; the fifth holds a 4 x 5 working matrix.
  FormatLabelledNumbers(f, out, p, 84, [](int i) {
    // Hundreds give the stack, tens the row and units the column: i = 21 gives 111 + 100 + 10 + 1,
    // which is ST222.
    if (i < 64) return Printed("ST%03d", 111 + i / 16 * 100 + i % 16 / 4 * 10 + i % 4);
    // The 20 numbers of the fifth stack run five to a row: i = 70 gives 511 + 10 + 1, which is
    // ST522, and the last, i = 83, gives ST545.
    return Printed("ST%03d", 511 + (i - 64) / 5 * 10 + (i - 64) % 5);
  });
}

void FormatVectorElements(const RamDumpFormatter& f, std::string& out, std::string_view name,
                          const uint8_t* p) {
  Header(f, out, name, p, 168);
  // Four vectors of 3 numbers: i = 4 gives 'B' and 12, which is B12.
  FormatLabelledNumbers(f, out, p, 12, [](int i) { return Printed("%c%02d", 'A' + i / 3, 11 + i % 3); });
}

void FormatGraphData(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p) {
  Header(f, out, name, p, 124);
  // The header covers 124 bytes; the lines come by topic, so ineq_type at 0xB5CA prints before
  // derivative_on at 0xB5C6.
  FormatLines(f, out, GraphDataLines);
}

void FormatGraphWork(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p) {
  // 0xC40C - 0xBA68 = 2468 bytes, reaching the end of graph_last_err at 0xC40A and matching the
  // node's size in the catalogue.
  Header(f, out, name, p, 0xC40C - 0xBA68);
  FormatLines(f, out, GraphWorkLines);
}

void FormatDiceTable(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p) {
  Header(f, out, name, p, 750);
  // 250 rows of 3 bytes, 750 in all; each byte prints as hex and as a signed value through int8_t.
  for (int row = 0; row < 250; ++row) {
    const uint8_t* r = p + 3 * row;
    AppendFormat(out, "%04X: { %02X (% 4d), %02X (% 4d), %02X (% 4d) } --- dice_table[%d]\r\n",
                 f.AddressOf(r), r[0], static_cast<int8_t>(r[0]), r[1], static_cast<int8_t>(r[1]), r[2],
                 static_cast<int8_t>(r[2]), row);
  }
}

void FormatProbData(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p,
                    unsigned records) {
  // Records of 16 bytes: a 2-byte count, then a 14-byte number.
  Header(f, out, name, p, 16 * records);
  // The coin records share the dice records' title.
  out += "DiceProbData\r\n";
  // One column heading serves all records, though a Count word line stands before each number.
  RamDumpFormatter::FormatNumberColumns(out);
  for (unsigned i = 0; i < records; ++i) {
    f.FormatWordLine(out, p + 16 * i, "Count");
    // The number sits 2 bytes into its record, after the count, and is numbered from 1.
    f.FormatNumberLine(out, p + 16 * i + 2, static_cast<int>(i + 1), "ProbData");
  }
}

void FormatLineData(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p) {
  // The 130 bytes are laid out as a word, two 50-byte blocks at 2 and 52, and numbers at 102 and
  // 116, the last ending at 130.
  Header(f, out, name, p, 130);
  f.FormatWordLine(out, p, "line_type");
  out += "\r\nline_data_a[50]\r\n";
  // At 16 a row, each 50-byte block ends in a row of 2 bytes.
  f.FormatHexDump(out, p + 2, 50, 16);
  out += "\r\nline_data_b[50]\r\n";
  f.FormatHexDump(out, p + 52, 50, 16);
  out += "\r\n";
  RamDumpFormatter::FormatNumberColumns(out);
  f.FormatNumberLine(out, p + 102, 1, "line_obcd_a");
  f.FormatNumberLine(out, p + 116, 2, "line_obcd_b");
}

void FormatLineResult(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p) {
  Header(f, out, name, p, 84);
  // The header covers 84 bytes from 0xC038: three 4-byte references, then five numbers in two
  // groups.
  FormatLines(f, out, LineResultLines);
}

void FormatCircleData(const RamDumpFormatter& f, std::string& out, std::string_view name, const uint8_t* p) {
  // Two 50-byte blocks fill the 100 bytes, each dumped 16 to a row.
  Header(f, out, name, p, 100);
  out += "circle_data_a[50]\r\n";
  f.FormatHexDump(out, p, 50, 16);
  out += "\r\ncircle_data_b[50]\r\n";
  f.FormatHexDump(out, p + 50, 50, 16);
}
