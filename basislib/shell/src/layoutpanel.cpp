/*
 * Stacks the screens of a main window in one panel, where the one being shown covers the whole
 * area. Each inserted child gets a show handler that sizes it and hides its siblings, while
 * resizing or configuring the panel refits the mapped children.
 */
#include <basislib/layoutpanel.h>
#include <tavik/jarglist.h>
#include <tavik/jevent.h>

LayoutPanel *MakeLayoutPanel(JWindow *parent, JArgList *list) {
  LayoutPanel *panel = new LayoutPanel();
  panel->init(parent, list);
  panel->addEventHandler(new ResizeEventHandler<LayoutPanel>(panel, &LayoutPanel::resizeHandler));
  return panel;
}

void LayoutPanel::insertChild(JWindow *child, JArgList *) {
  child->addEventHandler(new ShowEventHandler<LayoutPanel>(this, &LayoutPanel::childShown));
}

void LayoutPanel::configure(bool) { fitMappedChildren(); }

void LayoutPanel::resizeHandler(JWindow *, ResizeEvent *) { fitMappedChildren(); }

// The screen shown fills the panel, and it alone stays shown.
void LayoutPanel::childShown(JWindow *child, ShowEvent *e) {
  // Hiding a sibling below comes back here with shown false, and this return ends that chain.
  if (!e->shown) return;
  if (child->Width() != width() || child->Height() != height()) child->move(0, 0, width(), height());
  for (int i = 0; i < numChild(); ++i)
    if (this->child(i) != child && this->child(i)->isMapped()) this->child(i)->show(false);
}

void LayoutPanel::fitMappedChildren() {
  // A panel without an area yet would shrink its children to nothing.
  if (width() <= 0 || height() <= 0) return;
  JDeferPos batch(this);
  for (int i = 0; i < numChild(); ++i)
    if (child(i)->isMapped()) batch.move(child(i), 0, 0, width(), height());
  batch.endDefer();
}
