/*
 * Builds the shared fields of the QR page texts from emulated RAM: the header with model
 * characters, mode field, setup digits and check value, then the result, coefficient, variable and
 * tagged token-string fields. Every writer takes the page buffer and a position and returns the
 * position after what it put, so callers chain them in text order. Several writers read the global
 * mode and screen state (MODE_sub, StateDisp, StateDispSub, IsDistr_List) directly.
 * WriteDistrParameters changes StateDispSub while it runs and restores it before returning.
 * WriteQrTaggedHex keeps its progress through a token string in the record's position and
 * remaining fields, so a string can go on across pages.
 */
#include "firmware/qr/qr_text_fields.h"

#include <algorithm>

#include "firmware/apps/distr_work.h"
#include "firmware/apps/matvcteqn_work.h"
#include "firmware/qr/qr_text_forms.h"
#include "firmware/qr/qr_text_pages.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/qr_screen.h"
#include "runtime/firmware_main.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// The service's host stands in both addresses; the page sizes assume its 13 characters.
constexpr char kServiceHost[] = "q.example.org";

// The inequality's results: the count of intervals, the count of values, then the values.
constexpr uint16_t kInequalityCount = EquationResults;
constexpr uint16_t kInequalityValueCount = EquationResults + 1;
constexpr uint16_t kInequalityValues = EquationResults + 14;
// Rows of the work-area grids lie 56 bytes apart, and each matrix or vector slot takes 224 bytes,
// which is four rows.
constexpr uint16_t kRowBytes = 56;
// Rows 2 to 4 of the equation grid start one row past its first row.
constexpr uint16_t kEquationRows2To4 = EquationInputGrid + kRowBytes;
constexpr uint16_t kMatrixBytes = 224;
// Sizes are capped at 4, so a QrAlphabet index and the count of numbers read stay within a 4x4
// slot.
constexpr int kLargestSize = 4;

// Offset from the start of the app work area; the cast wraps the sum to 16 bits.
uint16_t Appwork(int offset) {
  return static_cast<uint16_t>(emu::APPWORK.Address() + offset);
}

// Writes four characters: model tag characters 3-5 and edition character 0. A zero byte or a space
// is written as '0', so the field keeps its width.
int WriteModelCharacters(uint8_t* text, int position) {
  for (char c : {emu::ModelTag[3], emu::ModelTag[4], emu::ModelTag[5], emu::EditionTag[0]})
    position = PutQrChar(text, position, (c == 0 || c == ' ') ? '0' : c);
  return position;
}

// Appends the 16-bit checksum of the characters from `from` up to `position` as four hex
// characters, high byte first. The checksum covers only text already written, so this call must
// come after every character it should cover.
int WriteCheckValue(uint8_t* text, int position, int from) {
  const uint16_t check = ChecksumText(text + from, position - from);
  position = WriteQrHexByte(text, position, static_cast<uint8_t>(check >> 8));
  return WriteQrHexByte(text, position, static_cast<uint8_t>(check));
}

// Three characters: '+', the field letter, '-'; for example 'Q' gives "+Q-".
int WriteTag(uint8_t* text, int position, char letter) {
  position = PutQrChar(text, position, '+');
  position = PutQrChar(text, position, letter);
  return PutQrChar(text, position, '-');
}

// Each number is written in the 20-character short form. `stride` defaults to one BCD number, so
// consecutive numbers are read.
int WriteShortNumbers(uint8_t* text, int position, uint16_t address, int count, int stride = BcdBytes) {
  for (int i = 0; i < count; ++i) position = WriteQrShortNumber(text, position, QrRam(address + i * stride));
  return position;
}

// Writes rows `first_row` up to `first_row + rows - 1`, taking `columns` numbers from the start of
// each row, with rows 56 bytes apart.
int WriteAppworkRows(uint8_t* text, int position, int first_row, int rows, int columns) {
  for (int r = first_row; r < first_row + rows; ++r)
    position = WriteShortNumbers(text, position, Appwork(r * kRowBytes), columns);
  return position;
}

int SizeOf(uint8_t size) {
  return std::min<int>(size, kLargestSize);
}

// The sub-mode picks the coefficient shape. Sub-modes 1 and 2 write MODE_sub+1 rows of MODE_sub+2
// numbers (2x3 and 3x4). Sub-mode 3 splits four rows of five across two pages. Sub-modes 4 to 6
// write one row of 3, 4, or 4 plus a fifth number. Any other sub-mode writes nothing.
int WriteEquationCoefficients(uint8_t* text, int position, bool continuation) {
  switch (MODE_sub) {
    case 1:
    case 2:
      return WriteAppworkRows(text, position, 0, MODE_sub + 1, MODE_sub + 2);
    case 3:
      // The first page holds the first row's four numbers plus its fifth, which comes from a
      // separate column store; the continuation writes the other three rows.
      if (!continuation) {
        position = WriteAppworkRows(text, position, 0, 1, 4);
        return WriteQrShortNumber(text, position, QrRam(EquationFifthColumn));
      }
      // Rows 2-4 come from kEquationRows2To4. Each row's fifth number lies one BCD number further
      // along in the fifth-column store.
      for (int row = 0; row < 3; ++row) {
        position = WriteShortNumbers(text, position, kEquationRows2To4 + row * kRowBytes, 4);
        position = WriteQrShortNumber(text, position, QrRam(EquationFifthColumn + (row + 1) * BcdBytes));
      }
      return position;
    case 4:
      return WriteAppworkRows(text, position, 0, 1, 3);
    case 5:
      return WriteAppworkRows(text, position, 0, 1, 4);
    case 6:
      position = WriteAppworkRows(text, position, 0, 1, 4);
      return WriteQrShortNumber(text, position, QrRam(EquationFifthColumn));
    default:
      return position;
  }
}

// Each of slots A-D with a nonzero size writes 'V', the slot letter, '0', the size character and
// its numbers. Slots of size 0 write nothing at all.
int WriteVectors(uint8_t* text, int position) {
  for (uint8_t slot = 0; slot < 4; ++slot) {
    // bRetu gives the vector's length, capped at 4.
    const int size = SizeOf(MatKanriAll[slot].bRetu);
    if (size == 0) continue;
    position = PutQrChar(text, position, 'V');
    position = PutQrChar(text, position, static_cast<char>('A' + slot));
    position = PutQrChar(text, position, '0');
    position = PutQrChar(text, position, QrAlphabet[size]);
    position = WriteShortNumbers(text, position, Appwork(slot * kMatrixBytes), size);
  }
  return position;
}

// DistrResultKind reads StateDispSub, so the loop sets it to each sub-screen from 0 to 4 to learn
// which parameters exist. The saved value is put back after the loop. Kinds 0 and 10 write no
// number.
int WriteDistrParameters(uint8_t* text, int position) {
  const uint8_t screen = StateDispSub;
  for (uint8_t sub = 0; sub <= 4; ++sub) {
    StateDispSub = sub;
    const uint8_t kind = DistrResultKind();
    if (kind != 0 && kind != 10)
      position = WriteQrShortNumber(text, position, QrRam(DistrParamAddress(kind)));
  }
  StateDispSub = screen;
  return position;
}

}  // namespace

// Indexes EmuRam by the address's offset from RamStart.
const uint8_t* QrRam(uint16_t address) {
  return &emu::EmuRam[address - emu::RamStart];
}

// Stops at the first zero byte or at kQrTokenStringBytes, whichever comes first.
int QrTokenLength(uint16_t address) {
  const uint8_t* string = QrRam(address);
  int length = 0;
  while (length < kQrTokenStringBytes && string[length] != 0) ++length;
  return length;
}

bool QrHasVariableToken(uint16_t address) {
  const uint8_t* string = QrRam(address);
  const int length = QrTokenLength(address);
  for (int i = 0; i < length; ++i) {
    const uint8_t token = string[i];
    // Tokens from 0xF0 up take a second byte, which is skipped so that it is not read as a token
    // of its own.
    if (token >= 0xF0) {
      ++i;
      continue;
    }
    // Only these eight single-byte token values count.
    if ((token >= 0x41 && token <= 0x46) || token == 0x48 || token == 0x49) return true;
  }
  return false;
}

// Six hex characters: the input sub-state, the conversion state and the first byte of
// SOLVE_VAL_NO.
int WriteQrStateBytes(uint8_t* text, int position) {
  position = WriteQrHexByte(text, position, StateInputSub);
  position = WriteQrHexByte(text, position, StateConve);
  return WriteQrHexByte(text, position, emu::SOLVE_VAL_NO[0]);
}

// The field is always padded with '0' up to position + 10, whatever the branch wrote before.
int WriteQrModeField(const QrTextRecord& record, int position) {
  uint8_t* text = record.text;
  const int end = position + 10;
  // A record without a mode index writes a letter pair for its kind: X for the mode menu, Y for an
  // error screen, Z for a list, otherwise "00". The rest of the field is padding.
  if (record.mode_index < 0) {
    char first = '0', second = '0';
    if (record.kind == QrKindModeMenu) {
      first = 'X';
      // The low nibble of QRinfo picks the second character; for example, QRinfo 0x23 gives '3'.
      second = QrAlphabet[QRinfo & 0x0F];
    } else if (record.kind == QrKindErrorScreen) {
      first = 'Y';
      // Four QRinfo values map to fixed letters, and every other value uses its low nibble.
      switch (QRinfo) {
        case 15:
          second = 'H';
          break;
        case 48:
          second = 'Z';
          break;
        case 50:
          second = 'I';
          break;
        case 51:
          second = 'G';
          break;
        default:
          second = QrAlphabet[QRinfo & 0x0F];
          break;
      }
    } else if (record.kind == QrKindList) {
      first = 'Z';
    }
    position = PutQrChar(text, position, first);
    position = PutQrChar(text, position, second);
    return PutQrRepeated(text, position, '0', end - position);
  }
  // A mode index starts the field with the main mode and sub-mode as two hex bytes, which leaves
  // six characters.
  position = WriteQrHexByte(text, position, MODE_Main);
  position = WriteQrHexByte(text, position, MODE_sub);
  // The alternate six characters: the conversion state and "0000".
  const auto second_form = [&](int at) {
    at = WriteQrHexByte(text, at, StateConve);
    return PutQrChars(text, at, "0000");
  };
  switch (record.mode_index) {
    case 0:
    case 3:
    case 5:
    case 6:
      position = WriteQrStateBytes(text, position);
      break;
    case 1:
    case 7:
    case 8:
    case 9:
    case 12:
      position = second_form(position);
      break;
    case 2:
      // On a screen record, the calculation display gets the state bytes and other displays the
      // alternate form. The three statistics kinds write a fixed code for their kind. Any other
      // kind leaves the six characters to the padding.
      if (record.kind == QrKindScreen)
        position = StateDisp == DispCalculation ? WriteQrStateBytes(text, position) : second_form(position);
      else if (record.kind >= QrKindOneVariable && record.kind <= QrKindRegression)
        position = PutQrChars(text, position,
                              record.kind == QrKindOneVariable   ? "F10000"
                              : record.kind == QrKindTwoVariable ? "F20000"
                                                                 : "F30000");
      break;
    case 4:
      if (MODE_sub == 8 && StateDisp == DispSolver && StateDispSub == 0x20)
        position = WriteQrStateBytes(text, position);
      else
        position = second_form(position);
      break;
    // Inequality mode writes the conversion state and INEQUL_CODE, four characters, and the
    // padding adds two more.
    case 10:
      position = WriteQrHexByte(text, position, StateConve);
      position = WriteQrHexByte(text, position, INEQUL_CODE);
      break;
    case 11:
      position = IsDistr_List == 0 ? WriteQrStateBytes(text, position) : second_form(position);
      break;
    case 14:
      if (record.kind == QrKindDice) position = PutQrChars(text, position, "S10000");
      if (record.kind == QrKindCoins) position = PutQrChars(text, position, "S20000");
      break;
    case 15:
      position = PutQrChars(text, position, "V10000");
      break;
    // An index not listed writes only the mode bytes, and the rest of the field is '0'.
    default:
      break;
  }
  return PutQrRepeated(text, position, '0', end - position);
}

// Writes from position 0: the service address and path, then "I-" with the model characters, "+U-"
// with twelve zeros, "+M-" with the mode field, and "+S-" with the setup digits. The check value
// covers everything from "I-" on, but not the scheme, host or path.
int WriteQrHeader(const QrTextRecord& record) {
  uint8_t* text = record.text;
  int position = PutQrChars(text, 0, "http://");
  position = PutQrChars(text, position, kServiceHost);
  position = PutQrChars(text, position, "/ncal/index.php?q=");
  const int checked_from = position;
  position = PutQrChars(text, position, "I-");
  position = WriteModelCharacters(text, position);
  position = PutQrChars(text, position, "+U-");
  position = PutQrRepeated(text, position, '0', 12);
  position = PutQrChars(text, position, "+M-");
  position = WriteQrModeField(record, position);
  position = PutQrChars(text, position, "+S-");
  // With a mode index, each setup byte from SETUP_DISP through SETUP_OPEN8 gives one character
  // from its low nibble. Otherwise only the language setting is written.
  if (record.mode_index >= 0) {
    for (uint16_t at = SETUP_DISP.Address(); at <= SETUP_OPEN8.Address(); ++at)
      position = PutQrChar(text, position, QrAlphabet[*QrRam(at) & 0x0F]);
  } else {
    position = PutQrChar(text, position, QrAlphabet[SETUP_Language & 0x0F]);
  }
  return WriteCheckValue(text, position, checked_from);
}

// Indices 0, 2, 3 and 4, and index 6 when not on the vector screen, write "+Q-" and two long
// numbers. Distribution in list form writes nothing. All other indices write "+R-" and a body for
// their mode.
int WriteQrDataField(uint8_t* text, int position, int mode_index) {
  const uint8_t* result = QrRam(emu::KEKKADATA.Address());
  if (mode_index == 0 || mode_index == 2 || mode_index == 3 || mode_index == 4 ||
      (mode_index == 6 && StateDisp != DispVector)) {
    position = WriteTag(text, position, 'Q');
    position = WriteQrLongNumber(text, position, result);
    return WriteQrLongNumber(text, position, result + BcdBytes);
  }
  if (mode_index == 11 && IsDistr_List != 0) return position;
  position = WriteTag(text, position, 'R');
  // Vector answer: "VT0", the length character, then that many short numbers from the answer slot.
  if (mode_index == 6) {
    const int size = SizeOf(MatKanriAll[4].bRetu);
    position = PutQrChars(text, position, "VT0");
    position = PutQrChar(text, position, QrAlphabet[size]);
    return WriteShortNumbers(text, position, MatrixSlotAns, size);
  }
  if (mode_index == 10) {
    // Inequality: "IN" and the count byte. For counts of 0-2, no values follow.
    const uint8_t count = *QrRam(kInequalityCount);
    position = PutQrChars(text, position, "IN");
    position = WriteQrHexByte(text, position, count);
    if (count <= 2) return position;
    // The values end with the work area.
    const int room = (static_cast<int>(emu::APPWORK.End()) - kInequalityValues) / BcdBytes;
    return WriteShortNumbers(text, position, kInequalityValues,
                             std::min<int>(*QrRam(kInequalityValueCount), room));
  }
  // Other indices write one short number, and every index except 15 writes a second one.
  position = WriteQrShortNumber(text, position, result);
  if (mode_index == 15) return position;
  return WriteQrShortNumber(text, position, result + BcdBytes);
}

// The "+C-" tag is written only when the call is not a continuation; a continuation page gets the
// numbers straight away.
int WriteQrCoefficients(uint8_t* text, int mode_index, int position, bool continuation) {
  if (!continuation) position = WriteTag(text, position, 'C');
  switch (mode_index) {
    case 4:
      return WriteEquationCoefficients(text, position, continuation);
    case 6:
      return WriteVectors(text, position);
    case 9:
      return WriteAppworkRows(text, position, 0, 1, 3);
    case 10:
      // Sub-mode 4 takes three numbers and the others four; sub-mode 6 adds the fifth-column
      // number.
      position = WriteAppworkRows(text, position, 0, 1, MODE_sub == 4 ? 3 : 4);
      if (MODE_sub == 6) position = WriteQrShortNumber(text, position, QrRam(EquationFifthColumn));
      return position;
    case 11:
      return WriteDistrParameters(text, position);
    default:
      return position;
  }
}

// Eight nine-character numbers follow the three-character tag, 75 characters in all.
int WriteQrVariables(uint8_t* text, int position) {
  position = WriteTag(text, position, 'V');
  // A-F, then Y and Z (X is the functions' variable).
  for (VariableSlot slot : {VariableSlot::A, VariableSlot::B, VariableSlot::C, VariableSlot::D,
                            VariableSlot::E, VariableSlot::F, VariableSlot::Y, VariableSlot::Z})
    position = WriteQrNineNumber(text, position, VariableSlotRe(slot).Data());
  return position;
}

// Writes the tag only when record.position is 0, then resumes at record.position and writes at
// most `limit` bytes, two hex characters each. It stores the count still unwritten, and puts the
// position back to 0 once the string is done. Example: length 130 and limit 100 from 0 writes the
// tag and 100 bytes, leaving remaining 30 and position 100. The next call with limit 100 writes 30
// bytes and no tag, leaving remaining 0 and position 0.
int WriteQrTaggedHex(QrTextRecord& record, int position, int limit, uint16_t address, char letter) {
  const int length = QrTokenLength(address);
  if (record.position == 0) position = WriteTag(record.text, position, letter);
  const int from = std::clamp(record.position, 0, length);
  const int count = std::clamp(std::min(limit, length - from), 0, length);
  position = WriteQrHexBytes(record.text, position, QrRam(address) + from, count);
  record.remaining = length - from - count;
  record.position = record.remaining > 0 ? from + count : 0;
  return position;
}

// Writes the secure service path, then the model characters and 16 zeros, with a check value over
// those 20 characters, as a single page.
int BuildQrIdentText(QrBuildState& state, QrTextRecord& record) {
  uint8_t* text = record.text;
  int position = PutQrChars(text, 0, "https://");
  position = PutQrChars(text, position, kServiceHost);
  position = PutQrChars(text, position, "/calc/vq/");
  const int checked_from = position;
  position = WriteModelCharacters(text, position);
  position = PutQrRepeated(text, position, '0', 16);
  position = WriteCheckValue(text, position, checked_from);
  return FinishSinglePage(state, record, position);
}

int BuildQrHeaderText(QrBuildState& state, QrTextRecord& record) {
  return FinishSinglePage(state, record, WriteQrHeader(record));
}

}  // namespace fw
