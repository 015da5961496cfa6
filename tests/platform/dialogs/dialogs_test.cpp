/*
 * Opens dialogs through ScriptedDialogs, answers them from the test and checks the events the
 * scene hands to its instances. A dialog waits in pending() until a fitting answer removes it, and
 * the reply arrives with the next scene.frame(), so the tests open, answer, run a frame and then
 * look at the recorder. Message boxes wait in the same list but are closed by dismiss_message and
 * send no reply. An answer that does not fit returns false, sets error() and leaves the list
 * alone.
 */
#include "platform/dialogs/dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// A scene instance that keeps the dialog events it receives in order, so a test can count replies
// and notice a duplicate.
class DialogRecorder : public Instance {
 public:
  using Base = Instance;
  static constexpr std::string_view kind_name = "test_dialog_recorder";
  std::vector<AsyncEvent> got;
  void on_dialog(const AsyncEvent& e) override { got.push_back(e); }
};

// The member order matters: members are constructed from top to bottom, and the renderer, scene,
// dialogs and recorder each use one declared above them. The recorder is created by the scene, and
// the fixture keeps only a plain pointer to it.
class ScriptedDialogsTest : public ::testing::Test {
 protected:
  AssetStore assets;
  FixedWidthMetrics metrics;
  RecordingRenderer renderer{assets, metrics};
  Scene scene{renderer};
  ScriptedDialogs dialogs{scene};
  DialogRecorder* recorder = scene.create<DialogRecorder>(0, 0);
};

TEST_F(ScriptedDialogsTest, HandlesAreNeverZeroAndNeverRepeat) {
  // Two dialog sources on one scene take turns. Replies go to each instance and carry only the
  // handle as identity, so a handle must be unique across both sources, not just within one.
  ScriptedDialogs other{scene};
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    Dialogs& d = i % 2 ? static_cast<Dialogs&>(dialogs) : other;
    for (const int h :
         {d.get_string("name?", ""), d.get_number("how many?", 3), d.ask_question("sure?")}) {
      EXPECT_NE(h, 0);
      EXPECT_TRUE(seen.insert(h).second) << "handle " << h << " handed out twice";
    }
    // show_message returns no handle, so it is read from the newest pending entry. The number in
    // the text matters: a repeat of a waiting message is not stacked, and back() would then be the
    // question opened just before.
    d.show_message("note " + std::to_string(i));
    EXPECT_TRUE(seen.insert(d.pending().back().handle).second);
  }
}

// One dialog, one answer and the event expected from them: open returns the handle, answer returns
// whether it was accepted, and the last three fields are compared with the event.
struct ReplyCase {
  std::string name;
  std::function<int(Dialogs&)> open;
  std::function<bool(Dialogs&)> answer;
  int status;
  std::string result;
  double value;
};

TEST_F(ScriptedDialogsTest, EachAnswerReachesEveryInstanceInTheNextFrame) {
  // Status is 1 for a confirmed text or number and for yes, 0 for no and for cancel. Confirming an
  // empty text and cancelling both give an empty result, so only the status tells them apart.
  // Cancelling does not bring back the default: neither "bob" nor 3 appears in the reply. A number
  // arrives both as the typed text and as a value.
  const std::vector<ReplyCase> cases = {
      {"text confirmed", [](Dialogs& d) { return d.get_string("Name?", "bob"); },
       [](Dialogs& d) { return d.answer_text("alice"); }, 1, "alice", 0},
      {"text confirmed empty", [](Dialogs& d) { return d.get_string("Name?", "bob"); },
       [](Dialogs& d) { return d.answer_text(""); }, 1, "", 0},
      {"text cancelled", [](Dialogs& d) { return d.get_string("Name?", "bob"); },
       [](Dialogs& d) { return d.cancel(); }, 0, "", 0},
      {"number confirmed", [](Dialogs& d) { return d.get_number("Count?", 3); },
       [](Dialogs& d) { return d.answer_text("-2.5"); }, 1, "-2.5", -2.5},
      {"number cancelled", [](Dialogs& d) { return d.get_number("Count?", 3); },
       [](Dialogs& d) { return d.cancel(); }, 0, "", 0},
      {"question yes", [](Dialogs& d) { return d.ask_question("Sure?"); },
       [](Dialogs& d) { return d.answer_yes(); }, 1, "", 1},
      {"question no", [](Dialogs& d) { return d.ask_question("Sure?"); },
       [](Dialogs& d) { return d.answer_no(); }, 0, "", 0},
      {"question cancelled", [](Dialogs& d) { return d.ask_question("Sure?"); },
       [](Dialogs& d) { return d.cancel(); }, 0, "", 0},
  };
  // A second instance shows that a reply goes to all of them and not just to the first.
  DialogRecorder* second = scene.create<DialogRecorder>(0, 0);
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->got.clear();
    second->got.clear();
    const int handle = c.open(dialogs);
    scene.frame();
    EXPECT_TRUE(recorder->got.empty()) << "a reply before any answer";
    ASSERT_TRUE(c.answer(dialogs)) << dialogs.error();
    // The dialog leaves the list as soon as it is answered, one step before its reply is
    // delivered.
    EXPECT_FALSE(dialogs.any_open());
    scene.frame();
    for (DialogRecorder* r : {recorder, second}) {
      ASSERT_EQ(r->got.size(), 1u);
      EXPECT_EQ(r->got[0].id, handle);
      EXPECT_EQ(r->got[0].status, c.status);
      EXPECT_EQ(r->got[0].result, c.result);
      EXPECT_DOUBLE_EQ(r->got[0].value, c.value);
    }
    // One more frame with nothing new to deliver catches a reply that was not removed after its
    // first delivery.
    scene.frame();
    EXPECT_EQ(recorder->got.size(), 1u) << "a reply delivered twice";
  }
}

TEST_F(ScriptedDialogsTest, AnswersGoToTheOldestDialogAndMessageBoxesCloseApart) {
  dialogs.show_message("Please check your internet connection or try again later");
  const int first = dialogs.get_string("What's your email?", "");
  dialogs.show_message("update ready");
  const int second = dialogs.ask_question("Want to change?");
  ASSERT_EQ(dialogs.pending().size(), 4u);

  // A message box is at the front of the list, yet the answer passes over it to the oldest dialog
  // that wants a reply, here the email prompt; answer_yes then finds the question the same way.
  ASSERT_TRUE(dialogs.answer_text("me@example.com"));
  ASSERT_TRUE(dialogs.answer_yes());
  scene.frame();
  // Two answers given before a single frame both arrive in that frame, in the order they were
  // given.
  ASSERT_EQ(recorder->got.size(), 2u);
  EXPECT_EQ(recorder->got[0].id, first);
  EXPECT_EQ(recorder->got[1].id, second);

  // The message boxes are still there, oldest first, and close without a reply.
  ASSERT_EQ(dialogs.pending().size(), 2u);
  EXPECT_EQ(dialogs.front()->prompt, "Please check your internet connection or try again later");
  ASSERT_TRUE(dialogs.dismiss_message());
  EXPECT_EQ(dialogs.front()->prompt, "update ready");
  ASSERT_TRUE(dialogs.dismiss_message());
  EXPECT_FALSE(dialogs.any_open());
  scene.frame();
  EXPECT_EQ(recorder->got.size(), 2u);
}

TEST_F(ScriptedDialogsTest, AnAnswerThatDoesNotFitIsRefusedAndTheDialogStays) {
  struct Case {
    std::string name;
    std::function<void(Dialogs&)> open;
    std::function<bool(Dialogs&)> answer;
  };
  // The refusals fall into three groups: no dialog of the needed sort is open, the answer is of
  // the wrong kind for the dialog, or the text is not a usable number. "1e999" belongs to the last
  // group because it is too large for a double, and it must not arrive as infinity.
  const std::vector<Case> cases = {
      {"nothing open", [](Dialogs&) {}, [](Dialogs& d) { return d.answer_text("x"); }},
      {"cancel with nothing open", [](Dialogs&) {}, [](Dialogs& d) { return d.cancel(); }},
      {"only a message box", [](Dialogs& d) { d.show_message("hi"); },
       [](Dialogs& d) { return d.cancel(); }},
      {"text for a question", [](Dialogs& d) { d.ask_question("Sure?"); },
       [](Dialogs& d) { return d.answer_text("yes"); }},
      {"yes for a text", [](Dialogs& d) { d.get_string("Name?", ""); },
       [](Dialogs& d) { return d.answer_yes(); }},
      {"no for a number", [](Dialogs& d) { d.get_number("Count?", 1); },
       [](Dialogs& d) { return d.answer_no(); }},
      {"words for a number", [](Dialogs& d) { d.get_number("Count?", 1); },
       [](Dialogs& d) { return d.answer_text("twelve"); }},
      {"nothing for a number", [](Dialogs& d) { d.get_number("Count?", 1); },
       [](Dialogs& d) { return d.answer_text(""); }},
      {"a number too large", [](Dialogs& d) { d.get_number("Count?", 1); },
       [](Dialogs& d) { return d.answer_text("1e999"); }},
      {"no message box to dismiss", [](Dialogs& d) { d.get_string("Name?", ""); },
       [](Dialogs& d) { return d.dismiss_message(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh object for each case, because a refused dialog stays open and would otherwise be the
    // oldest one when the next case answers.
    ScriptedDialogs d{scene};
    c.open(d);
    const size_t before = d.pending().size();
    EXPECT_FALSE(c.answer(d));
    EXPECT_FALSE(d.error().empty());
    EXPECT_EQ(d.pending().size(), before);
  }
  // The frame gives any reply wrongly queued by a refused answer the chance to reach the recorder.
  scene.frame();
  EXPECT_TRUE(recorder->got.empty());
}

TEST_F(ScriptedDialogsTest, ThePendingListSaysWhatEachDialogAsksAndOffers) {
  dialogs.get_string("Search Game For:", "mine#craft");
  dialogs.get_number("How many?", 12);
  dialogs.get_number("Scale?", 2.5);
  dialogs.ask_question("Sure?");
  dialogs.show_message("Done");
  dialogs.show_message("Done");  // the same text again is not stacked
  struct Row {
    DialogKind kind;
    std::string name, prompt, default_text;
  };
  // Six calls leave five entries, in the order they were opened. Number defaults are offered as
  // text, with 12 written without decimals, and questions and messages have none.
  const std::vector<Row> expected = {
      {DialogKind::text, "text", "Search Game For:", "mine#craft"},
      {DialogKind::number, "number", "How many?", "12"},
      {DialogKind::number, "number", "Scale?", "2.5"},
      {DialogKind::question, "question", "Sure?", ""},
      {DialogKind::message, "message", "Done", ""},
  };
  ASSERT_EQ(dialogs.pending().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const PendingDialog& d = dialogs.pending()[i];
    EXPECT_EQ(d.kind, expected[i].kind);
    EXPECT_EQ(dialog_kind_name(d.kind), expected[i].name);
    EXPECT_EQ(d.prompt, expected[i].prompt);
    EXPECT_EQ(d.default_text, expected[i].default_text);
  }
  // The numeric default is kept as a number next to its text form.
  EXPECT_DOUBLE_EQ(dialogs.pending()[2].default_value, 2.5);
  EXPECT_EQ(describe(dialogs.pending()[0]),
            std::to_string(dialogs.pending()[0].handle) +
                " text \"Search Game For:\" default \"mine#craft\"");
}

TEST(DialogNumbers, WrittenAndReadAsTheNumberDialogDoes) {
  struct Case {
    double value;
    std::string text;
  };
  // Each value must survive being written and read back. Negative zero is written without its
  // sign, which still passes because the comparison treats -0.0 and 0 as equal. The -999 stands
  // for a failed parse, as no case uses that value.
  for (const Case& c : std::vector<Case>{
           {0, "0"}, {-0.0, "0"}, {12, "12"}, {-3, "-3"}, {2.5, "2.5"}, {1e20, "1e+20"}}) {
    EXPECT_EQ(format_dialog_number(c.value), c.text);
    EXPECT_DOUBLE_EQ(parse_dialog_number(c.text).value_or(-999), c.value);
  }
  // The whole text has to be a plain decimal number, so trailing letters and a decimal comma are
  // refused. So are hex, inf and nan, although the C library's strtod would read them. Spaces
  // around a number are accepted, as the last check shows, but a space alone is not a number.
  for (const std::string bad :
       {"", " ", "abc", "1,5", "0x10", "inf", "nan", "1e999", "12abc", "--1"})
    EXPECT_FALSE(parse_dialog_number(bad).has_value()) << bad;
  EXPECT_DOUBLE_EQ(parse_dialog_number(" 42 ").value_or(0), 42);
}

}  // namespace
}  // namespace platform
