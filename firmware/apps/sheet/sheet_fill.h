// Filling a range of cells with the fill form's formula or value expression.
#pragma once

namespace fw {

// Fills the range of FillRange with FillText as SheetFillKind says (1 formula, 2 value),
// shifting its relative references for every cell, evaluates what it wrote and shows the
// first error met.
void ExecuteFill();

}  // namespace fw
