// The fields the QR texts share: the header with its mode field and check value, the result,
// coefficient and variable fields, tagged token strings, and the texts that are a header only.
#pragma once

#include <cstdint>

#include "firmware/qr/qr_text.h"

namespace fw {

inline constexpr int kQrTokenStringBytes = 200;  // every token string ends within its store

// The emulated RAM at `address`, which callers keep inside the area they read.
const uint8_t* QrRam(uint16_t address);

// The byte length of the zero-terminated token string at `address`, within its 200 bytes.
int QrTokenLength(uint16_t address);
// Whether the token string holds a variable token the "+V-" field carries.
bool QrHasVariableToken(uint16_t address);

int WriteQrHeader(const QrTextRecord& record);
int WriteQrModeField(const QrTextRecord& record, int position);
int WriteQrStateBytes(uint8_t* text, int position);
int WriteQrDataField(uint8_t* text, int position, int mode_index);
int WriteQrCoefficients(uint8_t* text, int mode_index, int position, bool continuation);
int WriteQrVariables(uint8_t* text, int position);
// The next at most `limit` bytes of the token string at `address` (the tag first when the
// record's position is 0); the record's remaining count and position follow the field.
int WriteQrTaggedHex(QrTextRecord& record, int position, int limit, uint16_t address, char letter);

// The model-identification text and the text of the header alone, one page each.
int BuildQrIdentText(QrBuildState& state, QrTextRecord& record);
int BuildQrHeaderText(QrBuildState& state, QrTextRecord& record);

}  // namespace fw
