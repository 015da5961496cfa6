// A modal dialog is the only thing drawn over itself: sparks thrown by a counting score and the
// speech bubbles stay out of its box, and come back once it closes.
#include <gtest/gtest.h>

#include "gallery_fixture.h"
#include "platform/particles/particles.h"
#include "ui/text/ui_bubble.h"
#include "ui/text/ui_dialog.h"

namespace gallery::testing {
namespace {

class ModalDialogTest : public GalleryTest {};

TEST_F(ModalDialogTest, NothingDrawsOverTheDialogButTheDialog) {
  // The same dialog with the score still and with it counting (and throwing sparks) as it opens.
  const std::vector<std::string> quiet = {"@tab:gallery_popups", "wait 30", "@dialog.open",
                                          "wait 20"};
  const std::vector<std::string> busy = {"@tab:gallery_popups", "wait 30", "@score.add", "wait 2",
                                         "@dialog.open",        "wait 20"};
  auto still = start();
  run(*still, quiet);
  const Picture calm = shot(*still);
  auto counting = start();
  run(*counting, busy);
  const Picture sparks = shot(*counting);
  platform::Scene& s = counting->scene();
  ui::ui_dialog* dialog = s.all<ui::ui_dialog>().front();
  ASSERT_EQ(dialog->uiSetModal, 1);
  EXPECT_EQ(s.particles()->above().count(), 0u);
  for (ui::ui_bubble* b : s.all<ui::ui_bubble>()) EXPECT_FALSE(b->visible);
  EXPECT_EQ(differing(calm, sparks, pixels_of(dialog->box(), calm)), 0)
      << "something drew over the dialog";

  // Closed, the page is as it was: the bubbles are back.
  run(*counting, {"@button2=CANCEL", "wait 30"});
  for (ui::ui_bubble* b : s.all<ui::ui_bubble>()) EXPECT_TRUE(b->visible);
}

}  // namespace
}  // namespace gallery::testing
