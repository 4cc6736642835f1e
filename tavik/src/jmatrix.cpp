/*
 * Provides matrix division, printing, transposition and determinants. Division solves a linear
 * system directly by elimination. The determinant takes the other route: it factors a copy into
 * triangular parts and multiplies the diagonal. Both reorder rows to avoid unusable pivots, but
 * division takes the first nonzero one while the factoring picks the largest relative to its row.
 * Mismatched dimensions throw.
 */
#include <tavik/jmatrix.h>
#include <tavik/japp.h>
#include <tavik/jdebug.h>
#include <tavik/jexception.h>
#include <cmath>
#include <vector>

// Solves A x = b by Gauss-Jordan elimination on copies of both arguments; b is treated as a single
// column. For rows (0,2) and (4,0) with b = (6,8) the zero pivot swaps the rows, then 8/4 and 6/2
// give x = (2,3).
JMatrix<double> operator/(JMatrix<double> b, JMatrix<double> A) {
  if (A.cols != b.rows || A.rows != A.cols) throw TavikException(3, "Incompatible dimensions in JMatrix operator /");
  int n = A.rows;
  for (int c = 0; c < n; ++c) {
    // Exact zero tests: the layout's coordinates depend on this very order.
    int r = c;
    while (r < n && A[r][c] == 0) ++r;
    if (r == n) throw TavikException(3, "No normalizable rows in JMatrix operator /");
    if (r != c) {
      A.exchangeRows(c, r);
      b.exchangeRows(c, r);
    }
    // Held in a variable because the loop below overwrites the pivot itself while dividing its
    // row.
    double e = A[c][c];
    if (e != 1) {
      b[c][0] /= e;
      for (int k = 0; k < n; ++k) A[c][k] /= e;
    }
    for (int j = 0; j < n; ++j) {
      if (j == c) continue;
      // Saved for the same reason: the row update sets this element to zero at k = c.
      double f = A[j][c];
      if (f == 0) continue;
      b[j][0] -= f * b[c][0];
      for (int k = 0; k < n; ++k) A[j][k] -= f * A[c][k];
    }
  }
  return b;
}

void PrintMatrix(JMatrix<double> const &m, char const *title, int width, int precision) {
  Printf("%s\n", title ? title : "");
  for (int r = 0; r < m.rows; ++r) {
    for (int c = 0; c < m.cols; ++c) Printf("%*.*f ", width, precision, m[r][c]);
    Printf("\n");
  }
}

void PrintMatrix(JMatrix<complex> const &m, char const *title, int width, int precision) {
  Printf("%s\n", title ? title : "");
  for (int r = 0; r < m.rows; ++r) {
    for (int c = 0; c < m.cols; ++c)
      Printf("(%*.*e,%*.*e) ", width, precision, m[r][c].re, width, precision, m[r][c].im);
    Printf("\n");
  }
}

JMatrix<double> Transpose(JMatrix<double> const &m) {
  JMatrix<double> t(m.cols, m.rows);
  for (int i = 0; i < t.rows; ++i)
    for (int j = 0; j < t.cols; ++j) t[i][j] = m[j][i];
  return t;
}

// Factors a square matrix in place: the upper triangle with the diagonal, and below it the lower
// factor, whose diagonal of ones is not stored. The index records the row exchanged at each
// column, and d flips its sign with every exchange.
void ludcmp(JMatrix<double> &a, int *index, double *d) {
  double const TINY = 1.0e-20;
  int n = a.rows;
  std::vector<double> scale(n > 0 ? n : 1);
  *d = 1.0;
  for (int i = 0; i < n; ++i) {
    double big = 0.0;
    for (int j = 0; j < n; ++j) big = std::max(big, std::fabs(a[i][j]));
    if (big == 0.0 && App) App->mprintf("Singular matrix in routine ludcmp.");
    scale[i] = 1.0 / big;
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < j; ++i) {
      double sum = a[i][j];
      for (int k = 0; k < i; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
    }
    double big = 0.0;
    int imax = j;
    for (int i = j; i < n; ++i) {
      double sum = a[i][j];
      for (int k = 0; k < j; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
      // Pivots are compared relative to the largest element of their row, so that a row multiplied
      // by a big constant gains no advantage. On a tie the later row wins.
      double weighted = scale[i] * std::fabs(sum);
      if (weighted >= big) {
        big = weighted;
        imax = i;
      }
    }
    if (j != imax) {
      a.exchangeRows(imax, j);
      *d = -*d;
      // Only one direction is copied, because row j is finished and its scale is not read again.
      scale[imax] = scale[j];
    }
    index[j] = imax;
    // Keeps the division below possible when the pivot is exactly zero.
    if (a[j][j] == 0.0) a[j][j] = TINY;
    if (j != n - 1) {
      double inverse = 1.0 / a[j][j];
      for (int i = j + 1; i < n; ++i) a[i][j] *= inverse;
    }
  }
}

double Determinant(JMatrix<double> const &m) {
  // The decomposition walks a square block; anything else would read past the rows.
  if (m.rows != m.cols) throw TavikException(3, "Incompatible dimensions in Determinant");
  JMatrix<double> work(m);
  std::vector<int> index(m.rows > 0 ? m.rows : 1);
  double d;
  ludcmp(work, index.data(), &d);
  // The lower factor contributes only ones, so the diagonal and the exchange sign suffice. Rows
  // (1,2) and (2,4) give about -2e-20 instead of 0, because ludcmp replaces the zero pivot; do not
  // compare the result with exact zero. An empty matrix gives 1.
  for (int j = 0; j < work.rows; ++j) d *= work[j][j];
  return d;
}
