/*
 * Composes affine transforms: this one's linear part turns local's axes, and all of it moves
 * local's offset.
 */
#include "platform/matrix.h"

namespace platform {

Matrix Matrix::Compose(const Matrix& local) const {
    return {ix * local.ix + jx * local.iy,      iy * local.ix + jy * local.iy,
            ix * local.jx + jx * local.jy,      iy * local.jx + jy * local.jy,
            ix * local.tx + jx * local.ty + tx, iy * local.tx + jy * local.ty + ty};
}

}  // namespace platform
