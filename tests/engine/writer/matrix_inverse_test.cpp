// Inverses of content-stream matrices, tiny scales included.
#include <gtest/gtest.h>

#include "pdf-extensions/matrix_inverse.h"

using pdsdk::Inverse;

TEST(MatrixInverse, TinyScalesInvertAndFlatMatricesDoNot) {
    struct Case {
        const char* name;
        fz_matrix m;
        bool invertible;
    };
    // The determinant of the flat matrix is 1 * 4 - 2 * 2 = 0. The last case has a non-zero scale,
    // but its inverse of 1e39 exceeds the largest float, about 3.4e38, so it must be refused too.
    const Case cases[] = {
        {"turn and move", fz_make_matrix(0, 2, -2, 0, 30, 40), true},
        {"scale 1e-5", fz_make_matrix(1e-5f, 0, 0, 1e-5f, 3, 4), true},
        {"scale 1e-15", fz_make_matrix(1e-15f, 0, 0, 1e-15f, 0, 0), true},
        {"onto a line", fz_make_matrix(1, 2, 2, 4, 0, 0), false},
        {"inverse beyond a float", fz_make_matrix(1e-39f, 0, 0, 1e-39f, 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<fz_matrix> inverse = Inverse(c.m);
        ASSERT_EQ(inverse.has_value(), c.invertible);
        if (!inverse)
            continue;
        // A matrix times its inverse is the identity, so after subtracting 1 from a and d all six
        // numbers must be close to 0.
        const fz_matrix product = fz_concat(c.m, *inverse);
        for (const float v : {product.a - 1, product.b, product.c, product.d - 1, product.e, product.f})
            EXPECT_NEAR(v, 0, 1e-5);
    }
}
