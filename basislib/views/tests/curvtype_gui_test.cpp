// The ZQA page of the curve dialog on a real tab window: it shows the curve it
// is given, fits new points into that curve's block, and lets go of a curve
// that is destroyed.
#include "../../datamodel/tests/basistest.h"
#include <basislib/meas.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jlabel.h>
#include <tavik/jmainwin.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtabwin.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <memory>

static TestApplication app("Curve Type Pages");

namespace {
class Main : public JMainWin {
public:
  Main() : JMainWin(L"Curve pages") {}
};

void Click(JWindow *w) {
  SendMessageW(w->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(w->getWindow(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PumpPending();
}

int Depth(DegCurve &c, double angle) {
  Meas m(L"Vpp");
  m.angle = angle;
  return c.getPcnt(m);
}
} // namespace

TEST(CurveTypePages, TheZqaPageFitsTheCurveItEdits) {
  LoadTreeTypes();
  RegisterToolkitClasses();
  JArgList list;
  list.add(WA_X, 40);
  list.add(WA_Y, 40);
  list.add(WA_CLIENT_WIDTH, 480);
  list.add(WA_CLIENT_HEIGHT, 200);
  std::unique_ptr<Main> main(new Main);
  main->init(nullptr, &list);
  JArgList none;
  JTabWin *tabs = MakeTabWin(main->mainForm(), &none);
  main->mainForm()->attachForm(tabs, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  CurveType::curveMainAll(tabs);
  ASSERT_EQ(CurveType::numCurveType(), tabs->numChild());
  int page = CurveType::lookup(L"ZQA")->index;
  EXPECT_EQ(JString(L"ZQA"), tabs->getTab(page)->name);
  main->configureAll(false);
  main->show(true);
  tabs->setCurTab(page, false);

  std::unique_ptr<DegCurve> curve(new DegCurve(L"ZQA"));
  CurveType::lookup(L"ZQA")->setCurve(nullptr, nullptr, curve.get());
  Settle();
  JWindow *form = tabs->child(page);
  ASSERT_EQ(8, form->numChild());
  auto *angle0 = static_cast<JRangeBtn<double> *>(form->child(0));
  auto *depth0 = static_cast<JRangeBtn<double> *>(form->child(1));
  EXPECT_EQ(40.0, angle0->getValue()) << "the curve's first point";
  EXPECT_EQ(100.0, depth0->getValue());
  auto *result = static_cast<JLabel *>(form->child(7));
  EXPECT_EQ(0, result->getText().find(L"a="));

  depth0->setValue(80);
  Click(form->child(6));
  EXPECT_EQ(80, Depth(*curve, 40));
  EXPECT_EQ(50, Depth(*curve, 90));
  SaveWindowBmp(main->getWindow(), L"curvtype_zqa_page");

  auto *angle1 = static_cast<JRangeBtn<double> *>(form->child(2));
  angle1->setValue(40); // two points at one angle: no fit
  Click(form->child(6));
  EXPECT_EQ(JString(L"No fit through these points"), result->getText());
  EXPECT_EQ(0, Depth(*curve, 90));

  curve.reset(); // freed: the page lets go of it
  EXPECT_EQ(JString(L"No curve"), result->getText());
  Click(form->child(6));
  main.reset();
  PumpPending();
}
