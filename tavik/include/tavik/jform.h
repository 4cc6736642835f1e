// JForm: the attachment layout of the toolkit. Each child carries a
// FormConstraint that ties each of its sides to nothing, to the form, to a
// sibling, to the same side of a sibling or to a fraction of the form; configure
// turns the attachments into one linear system per direction, solves it and
// moves the children in one batch. The solver works on plain records
// (FormChild) so that its arithmetic needs no window.
#pragma once
#include <tavik/jmatrix.h>
#include <tavik/jwindow.h>

// The side of a child; SIDE_NONE marks an unused side argument.
enum AttachSide { SIDE_LEFT = 0, SIDE_RIGHT = 1, SIDE_TOP = 2, SIDE_BOTTOM = 3, SIDE_NONE = 4 };

// Attachment kinds of one side (4 is never used).
enum FormAttachKind {
  ATTACH_NONE = 0,
  ATTACH_FORM = 1,
  ATTACH_WIDGET = 2,
  ATTACH_OPPOSITE_WIDGET = 3,
  ATTACH_FRACTION = 5
};

// The two passes of the solver: x coordinates with the left and right sides and
// the client width, y coordinates with the top and bottom sides and the client height.
enum FormOrientation { FORM_HORIZONTAL = 0, FORM_VERTICAL = 1 };

class TAVIK_API FormConstraint : public JParentData {
public:
  int kind[4];
  JWindow *widget[4];
  double fraction[4];
  int offset[4];

  // Offsets from the form's defaults (left, right, top, bottom); nothing attached.
  explicit FormConstraint(int const defaultOffset[4]);
  FormConstraint(FormConstraint const &) = default;
  FormConstraint &operator=(FormConstraint const &) = default;
  ~FormConstraint() override;

  // The unknown of side `which` of the sibling attached at `side`.
  int Index(AttachSide side, AttachSide which) const;
};

// One child as the solver sees it: its current outer geometry and its
// attachments, the siblings given by child number (-1: none, or not a child
// of the same form, which the solver cannot use).
struct FormChild {
  int X, Y, Width, Height;
  int kind[4];
  int sibling[4];
  double fraction[4];
  int offset[4];
};

// A child with no attachment at its place; offsets 0.
TAVIK_API FormChild MakeFormChild(int x, int y, int width, int height);

// Where configure puts one child; a negative size means "leave it alone".
struct FormPlacement {
  int x, y, width, height;
};

struct FormLayoutResult {
  int width, height; // the client size laid out in (natural where 0 was given)
  bool resize;       // a natural size was computed: the form takes the new size
  bool failed[2];    // that direction's system was singular or misshapen
};

// The linear system A u = b of one direction; unknowns 2i and 2i+1 are the
// first and last pixel of child i. A and b are reshaped to 2n x 2n and 2n x 1.
TAVIK_API void BuildFormSystem(FormChild const *children, int n, int orientation, int W, JMatrix<double> &A,
                               JMatrix<double> &b);
// Solves one direction into result (2n x 1); false, with result as it was,
// when the system cannot be solved.
TAVIK_API bool SolveFormOrientation(FormChild const *children, int n, int orientation, int W,
                                    JMatrix<double> &result);
// The extent the children need in one direction (fractions count as unattached).
TAVIK_API int FormNaturalSize(FormChild const *children, int n, int orientation);
// Child i from the solved coordinates, truncated toward zero.
TAVIK_API FormPlacement FormChildPlacement(JMatrix<double> const &x, JMatrix<double> const &y, int i);
// The whole layout of a form whose client size is given (0: not known yet);
// out receives n placements.
TAVIK_API FormLayoutResult LayoutFormChildren(FormChild const *children, int n, int clientWidth, int clientHeight,
                                              FormPlacement *out);

class TAVIK_API JForm : public JWindow {
public:
  JForm();
  ~JForm() override;

  void reconfigureContainer() override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;
  void removeChild(JWindow *gone) override;
  void insertChild(JWindow *child, JArgList *list) override;

  void resizeHandler(JWindow *w, ResizeEvent *e);

  void setDefaultOffset(int offset);
  void setDefaultHorizontalOffset(int offset);
  void setDefaultVerticalOffset(int offset);
  int getDefaultOffset(AttachSide side) const { return side < SIDE_NONE ? defaultOffset[side] : 0; }
  bool isConfiguring() const { return inConfigure; }

  void initConstraint(JWindow *child);
  // Null for a window that carries no FormConstraint (not a child of a form).
  FormConstraint *getConstraint(JWindow *child) const;
  FormConstraint *getCons(int i) const;

  // The attachment calls only record; nothing moves until configure. Calls
  // for a window without a FormConstraint or a side outside 0-3 change nothing.
  void attachNone(JWindow *w, AttachSide s);
  void attachForm(JWindow *w, AttachSide a, AttachSide b = SIDE_NONE, AttachSide c = SIDE_NONE,
                  AttachSide d = SIDE_NONE);
  void attach(JWindow *w, AttachSide s, JWindow *other);
  void attachOpp(JWindow *w, AttachSide s, JWindow *other);
  void attachFrac(JWindow *w, AttachSide s, double f);
  void attachOff(JWindow *w, AttachSide a, int oa, AttachSide b = SIDE_NONE, int ob = 0, AttachSide c = SIDE_NONE,
                 int oc = 0, AttachSide d = SIDE_NONE, int od = 0);

  // The children as the solver sees them, in child order.
  JArray<FormChild> childRecords() const;

  friend TAVIK_API JForm *MakeForm(JWindow *parent, JArgList *args);

protected:
  void init(JWindow *parent, JArgList *args);

  bool inConfigure;
  int defaultOffset[4];

private:
  FormConstraint *sideOf(JWindow *w, AttachSide s) const;
};

TAVIK_API JForm *MakeForm(JWindow *parent, JArgList *args);
