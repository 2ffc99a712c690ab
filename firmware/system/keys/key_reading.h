// Key reading: key pairs from the host turned into the firmware's key codes, the modifier
// keys, the filters by mode and the key functions that run before a screen sees a key.
#pragma once

#include <cstdint>

#include "firmware/system/admin_mcs.h"

namespace fw {

// One-hot row (bKI) and column (bKO) bytes of a key; (0, 0) means that no key came.
struct KeyPair {
  uint8_t bKI = 0;
  uint8_t bKO = 0;
};

inline constexpr uint16_t KeyCodeCatalog = 0xFC01;
inline constexpr uint16_t KeyCodeQr = 0xFC07;
inline constexpr uint16_t KeyCodeVariable = 0xFC08;
inline constexpr uint16_t KeyCodeFunction = 0xFC09;
inline constexpr uint16_t KeyCodeTools = 0xFC0A;
inline constexpr uint16_t KeyCodeFormat = 0xFC0B;  // S<>D
inline constexpr uint16_t KeyCodeUp = 0xFC1C;
inline constexpr uint16_t KeyCodeDown = 0xFC1D;
inline constexpr uint16_t KeyCodeRight = 0xFC1E;
inline constexpr uint16_t KeyCodeLeft = 0xFC1F;
inline constexpr uint16_t KeyCodeShiftedUp = 0xFC20;
inline constexpr uint16_t KeyCodeShiftedDown = 0xFC21;
inline constexpr uint16_t KeyCodeShiftedRight = 0xFC22;
inline constexpr uint16_t KeyCodeShiftedLeft = 0xFC23;
inline constexpr uint16_t KeyCodeHome = 0xFC24;
inline constexpr uint16_t KeyCodeSettings = 0xFC25;
inline constexpr uint16_t KeyCodeAc = 0xFC26;
inline constexpr uint16_t KeyCodeShiftedAc = 0xFC27;
inline constexpr uint16_t KeyCodeShift = 0xFC29;
inline constexpr uint16_t KeyCodeShiftedDel = 0xFC2C;
inline constexpr uint16_t KeyCodeShiftedExe = 0xFC2D;
inline constexpr uint16_t KeyCodeExe = 0xFC30;  // = and OK
inline constexpr uint16_t KeyCodeEngineeringStep = 0xFC38;
inline constexpr uint16_t KeyCodeDel = 0xFC3E;
inline constexpr uint16_t KeyCodeUndo = 0xFC3F;
inline constexpr uint16_t KeyCodeListBack = 0xFC40;     // BACK out of a top-level option list
inline constexpr uint16_t KeyCodeEdit = 0xFC42;         // the line taken up again to be edited
inline constexpr uint16_t KeyCodeFillFormula = 0xFC43;  // the sheet's tools
inline constexpr uint16_t KeyCodeFillValue = 0xFC44;
inline constexpr uint16_t KeyCodeRecalculate = 0xFC45;
inline constexpr uint16_t KeyCodeBack = 0xFC46;
inline constexpr uint16_t KeyCodeLeave = 0xFC47;
inline constexpr uint16_t KeyCodePageUp = 0xFC48;
inline constexpr uint16_t KeyCodePageDown = 0xFC49;
inline constexpr uint16_t KeyCodeEditCommand = 0xFC4B;  // a typed key taken as "edit" by a list

// The template keys, from the face and from the menus; each types its template token.
inline constexpr uint16_t KeyCodeProduct = 0xFC4E;
inline constexpr uint16_t KeyCodeRecurringMark = 0xFC4F;
inline constexpr uint16_t KeyCodeFraction = 0xFC50;
inline constexpr uint16_t KeyCodeMixedFraction = 0xFC51;
inline constexpr uint16_t KeyCodePower = 0xFC52;
inline constexpr uint16_t KeyCodeSquareRoot = 0xFC53;
inline constexpr uint16_t KeyCodeReciprocal = 0xFC54;
inline constexpr uint16_t KeyCodeSquare = 0xFC55;
inline constexpr uint16_t KeyCodeCube = 0xFC56;
inline constexpr uint16_t KeyCodeCubeRoot = 0xFC57;
inline constexpr uint16_t KeyCodeIndexRoot = 0xFC58;
inline constexpr uint16_t KeyCodePowerOfE = 0xFC59;
inline constexpr uint16_t KeyCodePowerOfTen = 0xFC5A;
inline constexpr uint16_t KeyCodeLogToBase = 0xFC5B;
inline constexpr uint16_t KeyCodeAbs = 0xFC5C;
inline constexpr uint16_t KeyCodeIntegral = 0xFC5D;
inline constexpr uint16_t KeyCodeDerivative = 0xFC5E;
inline constexpr uint16_t KeyCodeSum = 0xFC5F;
inline constexpr uint16_t KeyCodeFirstTemplate = KeyCodeProduct;
inline constexpr uint16_t KeyCodeLastTemplate = KeyCodeSum;

// GetKey flags: which key functions are swallowed instead of run.
inline constexpr uint16_t KeyFlagPassQr = 0x0010;  // the QR key comes back unrun
inline constexpr uint16_t KeyFlagNoSettings = 0x0200;
inline constexpr uint16_t KeyFlagNoKeyFunctions = 0x0400;
inline constexpr uint16_t KeyFlagNoTools = 0x0800;
inline constexpr uint16_t KeyFlagNoVariable = 0x1000;
inline constexpr uint16_t KeyFlagNoFunction = 0x2000;
inline constexpr uint16_t KeyFlagNoCatalog = 0x4000;  // also: nothing may be recalled
inline constexpr uint16_t KeyFlagNoFormat = 0x8000;   // also: nothing may be stored
// The five key functions that have a swallow bit of their own, each of which opens a menu.
inline constexpr uint16_t KeyFlagNoMenus =
    KeyFlagNoFormat | KeyFlagNoCatalog | KeyFlagNoFunction | KeyFlagNoVariable | KeyFlagNoTools;
inline constexpr uint16_t KeyFlagInert = 0x0001;  // in the screens' words; GetKey reads nothing from it

// The flag words the screens pass, named by what they swallow (and whether QR comes back).
inline constexpr uint16_t KeysAllFunctions = KeyFlagInert;
inline constexpr uint16_t KeysNoSettings = KeyFlagNoSettings | KeyFlagInert;
inline constexpr uint16_t KeysNoKeyFunctionsSettings =
    KeyFlagNoKeyFunctions | KeyFlagNoSettings | KeyFlagInert;
inline constexpr uint16_t KeysNoKeyFunctionsSettingsPassQr =
    KeyFlagNoKeyFunctions | KeyFlagNoSettings | KeyFlagPassQr | KeyFlagInert;
inline constexpr uint16_t KeysNoFunction = KeyFlagNoFunction | KeyFlagInert;
inline constexpr uint16_t KeysNoFunctionTools = KeyFlagNoFunction | KeyFlagNoTools | KeyFlagInert;
inline constexpr uint16_t KeysNoCatalogFunction = KeyFlagNoCatalog | KeyFlagNoFunction | KeyFlagInert;
inline constexpr uint16_t KeysNoCatalogFunctionTools =
    KeyFlagNoCatalog | KeyFlagNoFunction | KeyFlagNoTools | KeyFlagInert;
inline constexpr uint16_t KeysNoCatalogFunctionToolsPassQr =
    KeyFlagNoCatalog | KeyFlagNoFunction | KeyFlagNoTools | KeyFlagPassQr | KeyFlagInert;
inline constexpr uint16_t KeysNoCatalogFunctionVariableToolsSettings = KeyFlagNoCatalog | KeyFlagNoFunction |
                                                                       KeyFlagNoVariable | KeyFlagNoTools |
                                                                       KeyFlagNoSettings | KeyFlagInert;
inline constexpr uint16_t KeysNoFormat = KeyFlagNoFormat | KeyFlagInert;
inline constexpr uint16_t KeysNoFormatToolsPassQr =
    KeyFlagNoFormat | KeyFlagNoTools | KeyFlagPassQr | KeyFlagInert;
inline constexpr uint16_t KeysNoFormatToolsSettings =
    KeyFlagNoFormat | KeyFlagNoTools | KeyFlagNoSettings | KeyFlagInert;
inline constexpr uint16_t KeysNoFormatVariableSettings =
    KeyFlagNoFormat | KeyFlagNoVariable | KeyFlagNoSettings | KeyFlagInert;
inline constexpr uint16_t KeysNoFormatFunctionToolsPassQr =
    KeyFlagNoFormat | KeyFlagNoFunction | KeyFlagNoTools | KeyFlagPassQr | KeyFlagInert;
inline constexpr uint16_t KeysNoFormatFunctionToolsSettings =
    KeyFlagNoFormat | KeyFlagNoFunction | KeyFlagNoTools | KeyFlagNoSettings | KeyFlagInert;
inline constexpr uint16_t KeysNoFormatFunctionToolsSettingsPassQr =
    KeyFlagNoFormat | KeyFlagNoFunction | KeyFlagNoTools | KeyFlagNoSettings | KeyFlagPassQr | KeyFlagInert;
inline constexpr uint16_t KeysNoFormatFunctionVariableSettings =
    KeyFlagNoFormat | KeyFlagNoFunction | KeyFlagNoVariable | KeyFlagNoSettings | KeyFlagInert;
inline constexpr uint16_t KeysNoFormatCatalogFunction =
    KeyFlagNoFormat | KeyFlagNoCatalog | KeyFlagNoFunction | KeyFlagInert;
inline constexpr uint16_t KeysNoFormatCatalogFunctionPassQr =
    KeyFlagNoFormat | KeyFlagNoCatalog | KeyFlagNoFunction | KeyFlagPassQr | KeyFlagInert;
inline constexpr uint16_t KeysNoFormatCatalogFunctionSettings =
    KeyFlagNoFormat | KeyFlagNoCatalog | KeyFlagNoFunction | KeyFlagNoSettings | KeyFlagInert;
inline constexpr uint16_t KeysNoFormatCatalogFunctionSettingsPassQr =
    KeyFlagNoFormat | KeyFlagNoCatalog | KeyFlagNoFunction | KeyFlagNoSettings | KeyFlagPassQr | KeyFlagInert;
inline constexpr uint16_t KeysNoFormatCatalogFunctionTools =
    KeyFlagNoFormat | KeyFlagNoCatalog | KeyFlagNoFunction | KeyFlagNoTools | KeyFlagInert;
inline constexpr uint16_t KeysNoFormatCatalogFunctionToolsPassQr =
    KeyFlagNoFormat | KeyFlagNoCatalog | KeyFlagNoFunction | KeyFlagNoTools | KeyFlagPassQr | KeyFlagInert;
inline constexpr uint16_t KeysNoFormatCatalogFunctionToolsSettings = KeyFlagNoFormat | KeyFlagNoCatalog |
                                                                     KeyFlagNoFunction | KeyFlagNoTools |
                                                                     KeyFlagNoSettings | KeyFlagInert;
inline constexpr uint16_t KeysNoFormatCatalogFunctionToolsSettingsPassQr =
    KeyFlagNoFormat | KeyFlagNoCatalog | KeyFlagNoFunction | KeyFlagNoTools | KeyFlagNoSettings |
    KeyFlagPassQr | KeyFlagInert;
inline constexpr uint16_t KeysNoMenusPassQr = KeyFlagNoMenus | KeyFlagPassQr | KeyFlagInert;
inline constexpr uint16_t KeysNoMenusSettings = KeyFlagNoMenus | KeyFlagNoSettings | KeyFlagInert;
inline constexpr uint16_t KeysNoMenusSettingsPassQr =
    KeyFlagNoMenus | KeyFlagNoSettings | KeyFlagPassQr | KeyFlagInert;

// IsRepeatKey: whether a held key goes on repeating. A key that moved something starts the
// repeat, unless one is running already (its held bit set), which keeps its own value; a key
// that reaches an end, or moves nothing, stops it.
inline constexpr uint8_t KeyRepeatHeldBit = 0x80;
inline constexpr uint8_t KeyRepeatOn = 0x88;
inline constexpr uint8_t KeyRepeatOff = 0x00;

inline void StartKeyRepeat() {
  if ((IsRepeatKey & KeyRepeatHeldBit) == 0) IsRepeatKey = KeyRepeatOn;
}

inline void StopKeyRepeat() {
  IsRepeatKey = KeyRepeatOff;
}

// Waits for the next key pair from the host; the cursor of the input line blinks meanwhile
// and the battery indicator follows the host's flag.
KeyPair CursorBlinkWaitKey();

// The next key code: 0 when the pair maps to no key or the code is filtered in this mode.
// Modifier keys are consumed here; the host's report requests are answered on the way.
uint16_t ReadKey();

// The next key code after the key functions the flags allow have run; 0 for a swallowed
// key.
uint16_t GetKey(uint16_t flags);

// The effect of a code on KEY_MODIFY; any code that is no modifier ends the shift.
void ApplyModifierKey(uint16_t code);

// 0xFC01 for right and left, 0xFC00 for the other 0xFCxx codes, else the high byte.
uint16_t ClassifyKeyCode(uint16_t code);

// Whether a code is something the input screens may insert: a token or character (any code
// but 0 whose high byte is not 0xFC), a template key, or Edit (the line taken up again). On a
// screen of values such a key starts the value entry with it.
bool IsTokenKeyCode(uint16_t code);

// KeyCodeFirstTemplate-KeyCodeLastTemplate: inserted as their template token.
bool IsTemplateKeyCode(uint16_t code);

// 0xFC31 and 0xFC36-0xFC3B (the engineering step among them): the screens of values hand
// them to the input screen's handlers, which leave the values alone, so only the line of
// the value is redrawn.
bool IsValueCommandKeyCode(uint16_t code);

// 0 when the current mode and state filter the code out, else the code.
uint16_t SelectKeyFilter(uint16_t code);

}  // namespace fw

namespace fw {

// The cursor of the input line blinks while a key is awaited on the input screen.
bool CursorBlinks();
// The cursor is the tall bar of a two-line template rather than a glyph.
bool CursorIsTallBar();

}  // namespace fw
