#include "firmware/eval/matrix_op_table.h"

#include "firmware/eval/matrix/matrix_handlers.h"
#include "firmware/eval/matrix/matrix_products.h"
#include "firmware/eval/matrix/matrix_routing.h"
#include "firmware/eval/matrix/matrix_sums.h"
#include "firmware/eval/matrix/matrix_unary.h"

namespace fw {

constinit const std::array<emu::Routine, 21> MatrixOpTable = {
    VectorNorm,            // 0  Abs( of a vector
    MatrixAbs,             // 1  Abs( of a matrix
    MatrixRnd,             // 2  Rnd(
    MatDeterminant,        // 3  Det(
    MatTranspose,          // 4  Trn(
    NegateMatrixOperand,   // 5  the negative sign
    MatInverse,            // 6  the reciprocal
    MatrixSquare,          // 7
    MatrixCube,            // 8
    BcdMatrixAdd,          // 9
    BcdMatrixSubtract,     // 10
    MatrixTimesNumber,     // 11 either order
    MatrixDivideByNumber,  // 12
    VectorPairNumber,      // 13 the dot product
    VectorPairProduct,     // 14 times a vector: the cross product
    MatMultiply,           // 15 times a matrix
    MatRowEchelon,         // 16 Ref(
    MatReducedRowEchelon,  // 17 Rref(
    MatrixIdentity,        // 18 Identity(
    VectorUnit,            // 19 UnitV(
    VectorPairAngle,       // 20 Angle( of two vectors
};

}  // namespace fw
