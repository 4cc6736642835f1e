// The matrix behind the form layout: Gauss-Jordan division with its two
// failures, the LU determinant, transposition and printing to the log.
#include <gtest/gtest.h>
#include <tavik/jdebug.h>
#include <tavik/jexception.h>
#include <tavik/jmatrix.h>
#include <testsupport/bytes.h>
#include <string>
#include <vector>

namespace {
// The values are given row by row: in a matrix of 2 rows and 3 columns, row 1 starts at v[3]. v
// must hold at least r * c values.
JMatrix<double> Make(int r, int c, std::vector<double> const &v) {
  JMatrix<double> m(r, c);
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < c; ++j) m[i][j] = v[i * c + j];
  return m;
}

// Takes the log as raw bytes, so line ends stay "\r\n" and the expected texts must spell them out.
std::string LogText() {
  std::vector<uint8_t> bytes = ReadFileBytes(static_cast<wchar_t *>(JDebug::getLogFileName()));
  return std::string(bytes.begin(), bytes.end());
}
} // namespace

TEST(JMatrix, NewMatricesAreZeroAndAssignmentTakesTheNewShape) {
  JMatrix<double> a(2, 3);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(0.0, a[i][j]);
  JMatrix<double> b = Make(1, 2, {7, 8});
  // The target starts with 2 rows and 3 columns and ends with 1 and 2: assignment needs no
  // matching shapes.
  a = b;
  EXPECT_EQ(1, a.rows);
  EXPECT_EQ(2, a.cols);
  EXPECT_EQ(8.0, a[0][1]);
  b[0][1] = 9;
  EXPECT_EQ(8.0, a[0][1]) << "a copy owns its block";
}

TEST(JMatrix, ExchangeRows) {
  JMatrix<double> m = Make(3, 2, {1, 2, 3, 4, 5, 6});
  m.exchangeRows(0, 2);
  EXPECT_EQ(5.0, m[0][0]);
  EXPECT_EQ(6.0, m[0][1]);
  EXPECT_EQ(1.0, m[2][0]);
  // Exchanging a row with itself must leave it as it was.
  m.exchangeRows(1, 1);
  EXPECT_EQ(3.0, m[1][0]);
}

TEST(JMatrix, DivisionSolvesAndLeavesItsOperandsAlone) {
  // 2x + y = 5, x + 3y = 10 (the first pivot needs no exchange); and a system
  // whose first column starts with 0 (rows are exchanged).
  struct Case {
    int n;
    std::vector<double> A, b, u;
  };
  // b / A gives the u for which A * u = b. The third system checks by hand with 5, 3, -2: the rows
  // give 5 + 3 - 2 = 6, 6 - 10 = -4 and 10 + 15 + 2 = 27.
  Case const cases[] = {
      {2, {2, 1, 1, 3}, {5, 10}, {1, 3}},
      {2, {0, 1, 1, 0}, {4, 7}, {7, 4}},
      {3, {1, 1, 1, 0, 2, 5, 2, 5, -1}, {6, -4, 27}, {5, 3, -2}},
  };
  for (auto const &c : cases) {
    JMatrix<double> A = Make(c.n, c.n, c.A), b = Make(c.n, 1, c.b);
    JMatrix<double> u = b / A;
    ASSERT_EQ(c.n, u.rows);
    for (int i = 0; i < c.n; ++i) EXPECT_NEAR(c.u[i], u[i][0], 1e-12) << i;
    EXPECT_EQ(c.A[0], A[0][0]);
    EXPECT_EQ(c.b[0], b[0][0]);
  }
}

TEST(JMatrix, DivisionFailures) {
  struct Case {
    JMatrix<double> A, b;
    char const *text;
  };
  // The first A is not square, though its columns match b; the second is square, but b has a row
  // too many. In the third, row 1 is twice row 0, so elimination leaves a row of zeros with
  // nothing to divide by.
  Case const cases[] = {
      {Make(2, 3, {1, 0, 0, 0, 1, 0}), Make(3, 1, {1, 2, 3}), "Incompatible dimensions in JMatrix operator /"},
      {Make(2, 2, {1, 0, 0, 1}), Make(3, 1, {1, 2, 3}), "Incompatible dimensions in JMatrix operator /"},
      {Make(2, 2, {1, 2, 2, 4}), Make(2, 1, {1, 2}), "No normalizable rows in JMatrix operator /"},
      {Make(2, 2, {0, 0, 0, 0}), Make(2, 1, {0, 0}), "No normalizable rows in JMatrix operator /"},
  };
  for (auto const &c : cases) {
    try {
      c.b / c.A;
      // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << c.text;
    } catch (TavikException &e) {
      EXPECT_EQ(3, e.kind);
      EXPECT_EQ(std::string(c.text), std::string(static_cast<char const *>(e.text)));
    }
  }
}

TEST(JMatrix, Determinant) {
  struct Case {
    int n;
    std::vector<double> m;
    double det;
  };
  // The second case is the identity with two rows exchanged, which turns the sign. The third is 3
  // * 6 - 8 * 4 = -14.
  Case const cases[] = {
      {3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1},
      {3, {0, 1, 0, 1, 0, 0, 0, 0, 1}, -1},
      {2, {3, 8, 4, 6}, -14},
      {3, {6, 1, 1, 4, -2, 5, 2, 8, 7}, -306},
      {2, {1, 2, 2, 4}, 0},
  };
  for (auto const &c : cases) {
    JMatrix<double> m = Make(c.n, c.n, c.m);
    EXPECT_NEAR(c.det, Determinant(m), 1e-9);
    for (int i = 0; i < c.n * c.n; ++i) EXPECT_EQ(c.m[i], m[i / c.n][i % c.n]) << "argument unchanged";
  }
}

TEST(JMatrix, DeterminantOfAZeroRowGoesOnAfterItsMessage) {
  // The zero row ends with the tiny pivot that stands in for 0.
  JMatrix<double> m = Make(2, 2, {0, 0, 1, 2});
  // With the rows exchanged the pivots are 1 and 1e-20, and the exchange makes the product
  // negative. The comparison is relative; a fixed tolerance would let 0 pass too.
  EXPECT_DOUBLE_EQ(-1e-20, Determinant(m));
}

TEST(JMatrix, DeterminantRefusesANonSquareMatrix) {
  EXPECT_THROW(Determinant(JMatrix<double>(2, 3)), TavikException);
}

TEST(JMatrix, Transpose) {
  JMatrix<double> t = Transpose(Make(2, 3, {1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(3, t.rows);
  ASSERT_EQ(2, t.cols);
  // Element [0][1] comes from [1][0] of the source, the first value of its second row.
  EXPECT_EQ(4.0, t[0][1]);
  EXPECT_EQ(3.0, t[2][0]);
  EXPECT_EQ(6.0, t[2][1]);
}

TEST(JMatrix, PrintMatrixWritesTheLog) {
  // Each number takes 6 places with 2 decimals and is followed by a space, so 10.00 has one blank
  // of padding and 1.50 has two.
  PrintMatrix(Make(2, 2, {1.5, -2, 0.25, 10}), "real matrix", 6, 2);
  JMatrix<complex> c(1, 2);
  c[0][0] = complex{1, -2};
  c[0][1] = complex{0.5, 3};
  PrintMatrix(c, "complex matrix", 9, 2); // the toolkit's printf writes three exponent digits
  std::string log = LogText();
  EXPECT_NE(std::string::npos, log.find("real matrix\r\n  1.50  -2.00 \r\n  0.25  10.00 \r\n")) << log;
  EXPECT_NE(std::string::npos, log.find("complex matrix\r\n(1.00e+000,-2.00e+000) (5.00e-001,3.00e+000) \r\n"))
      << log;
}
