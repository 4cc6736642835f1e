// JMatrix: the small dense matrix behind the form layout's linear systems, with
// the helpers exported beside it (solve by division, determinant, transpose,
// printing to the log).
#pragma once
#include <tavik/tavik.h>
#include <algorithm>

// A complex number as files and matrices hold it: real part first, 16 bytes.
struct complex {
  double re;
  double im;
};

template <class T> class JMatrix {
public:
  int rows;
  int cols;

  JMatrix(int r, int c) : rows(r > 0 ? r : 0), cols(c > 0 ? c : 0), data(allocate(rows, cols)) {}
  JMatrix(JMatrix const &src) : rows(src.rows), cols(src.cols), data(allocate(rows, cols)) {
    std::copy(src.data, src.data + size(), data);
  }
  // The block is kept when the shapes are equal, else replaced by one of the new shape.
  JMatrix &operator=(JMatrix const &src) {
    if (this == &src) return *this;
    if (rows != src.rows || cols != src.cols) {
      T *block = allocate(src.rows, src.cols);
      delete[] data;
      data = block;
      rows = src.rows;
      cols = src.cols;
    }
    std::copy(src.data, src.data + size(), data);
    return *this;
  }
  ~JMatrix() { delete[] data; }

  // Row r, stored contiguously: m[r][c].
  T *operator[](int r) { return data + static_cast<long long>(r) * cols; }
  T const *operator[](int r) const { return data + static_cast<long long>(r) * cols; }
  T &at(int r, int c) { return (*this)[r][c]; }
  T const &at(int r, int c) const { return (*this)[r][c]; }
  int size() const { return rows * cols; }

  void exchangeRows(int a, int b) {
    if (a == b) return;
    std::swap_ranges((*this)[a], (*this)[a] + cols, (*this)[b]);
  }

private:
  static T *allocate(int r, int c) {
    int n = (r > 0 ? r : 0) * (c > 0 ? c : 0);
    return new T[n > 0 ? n : 1]();
  }
  T *data;
};

// b / A: the solution u of A u = b for a square A and a column b, by
// Gauss-Jordan elimination. Throws a TavikException of kind 3 when the shapes do
// not fit or a column has no row to normalise (A singular).
TAVIK_API JMatrix<double> operator/(JMatrix<double> b, JMatrix<double> A);
TAVIK_API void PrintMatrix(JMatrix<double> const &m, char const *title, int width, int precision);
TAVIK_API void PrintMatrix(JMatrix<complex> const &m, char const *title, int width, int precision);
// By LU decomposition of a copy; m is left as it is.
TAVIK_API double Determinant(JMatrix<double> const &m);
TAVIK_API JMatrix<double> Transpose(JMatrix<double> const &m);
// Crout's decomposition with implicit partial pivoting, in place: the row
// permutation goes to index (n entries) and its sign to d.
TAVIK_API void ludcmp(JMatrix<double> &a, int *index, double *d);
