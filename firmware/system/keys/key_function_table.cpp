/*
 * GetKey indexes this dispatch table by a code's offset from CATALOG. Positions 1 to 5 return the
 * runtime's empty handler result, cut to a byte.
 */
#include "firmware/system/keys/key_functions.h"
#include "runtime/firmware_main.h"

namespace fw {
namespace {

uint8_t EmptyKeyFunction() {
  return static_cast<uint8_t>(emu::EmptyHandler());
}

}  // namespace

const std::array<KeyFunction, 11> KeyFunctionTable = {
    RunCatalogMenu, EmptyKeyFunction,  EmptyKeyFunction, EmptyKeyFunction, EmptyKeyFunction, EmptyKeyFunction,
    RunQrKey,       RunVariableScreen, RunFunctionMenu,  RunToolsMenu,     RunFormatMenu,
};

}  // namespace fw
