// Exact root-form values (flag nibble 0x8): the routines the rest of the engine calls.
#pragma once

namespace fw {

// ER0 = address of a compact root form, R2 = record index: expands it into a five-number
// record of ROOTCALWORK from that index.
void BcdRootFormUnpack();
// R0 = index of a record in ROOTCALWORK, ER2 = destination: evaluates the record as a
// plain decimal, leaves it in W0 and stores it at the destination through its own entry
// frame (the result addresses are overwritten).
void BcdRootFormToDecimal();

}  // namespace fw
