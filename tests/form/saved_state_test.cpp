#include "form/saved_state.h"

#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "form/experiment_session.h"
#include "form/validation.h"

#include <gtest/gtest.h>

#include <cctype>

#include <functional>

namespace teplo {
namespace {

// A new experiment, its text kept as New keeps it; each case then does what a user might.
struct Work {
    Work()
    {
        SetDecimalSeparator(',');
        InitParamTable(params);
        NewExperimentEntries(boxes, model);
        state.Keep(Now());
    }

    std::optional<std::string> Now() const { return TextToSave(ModelToSave(model), boxes, params); }

    // Types into a box and confirms it with Enter.
    void Enter(Box box, const std::string& text)
    {
        boxes.SetText(box, text);
        ValidateEntries(boxes, model, Sender::Entry(box));
    }

    void Kind(End end, int kind)
    {
        boxes.SetKind(end, kind);
        ValidateEntries(boxes, model, Sender::KindList(end));
    }

    PlainParamTable params;
    TExperiment model{params};
    PlainEntryBoxes boxes;
    SavedState state;
};

struct Change {
    const char* what;
    std::function<void(Work&)> act;
    bool differs;
};

class SavedStateCases : public ::testing::TestWithParam<Change> {};

TEST_P(SavedStateCases, DiffersOnlyWhereSaveWouldWriteOtherwise)
{
    Work work;
    GetParam().act(work);
    EXPECT_EQ(work.state.Differs(work.Now()), GetParam().differs);
}

const Change kChanges[] = {
    {"nothing", [](Work&) {}, false},
    {"validated again", [](Work& t) { ValidateEntries(t.boxes, t.model, Sender::None()); }, false},
    {"a2 confirmed", [](Work& t) { t.Enter(Box::Editaa, "2"); }, true},
    {"a2 taken back",
     [](Work& t) {
         t.Enter(Box::Editaa, "2");
         t.Enter(Box::Editaa, "1");
     },
     false},
    // Save writes the model's a², which an entry not confirmed leaves as it was.
    {"a2 typed only", [](Work& t) { t.boxes.SetText(Box::Editaa, "2"); }, false},
    // Save writes the flux box as it reads, confirmed or not, but only for the kinds that have it.
    {"flux box of kind 1",
     [](Work& t) {
         t.Kind(End::Left, 1);
         t.Kind(End::Left, 0);
     },
     false},
    {"flux typed at kind 1",
     [](Work& t) {
         t.Kind(End::Left, 1);
         t.boxes.SetText(Box::cmbQ0, "t");
     },
     true},
    {"flux typed at kind 0", [](Work& t) { t.boxes.SetText(Box::cmbQ0, "t"); }, false},
    {"a function, then the old text",
     [](Work& t) {
         const std::string old = t.boxes.Text(Box::cmbf);
         t.Enter(Box::cmbf, "x");
         t.Enter(Box::cmbf, old);
     },
     true},  // the history keeps the new text
    {"time-step mode",
     [](Work& t) {
         t.boxes.SetDeltaTMode(false);
         ValidateEntries(t.boxes, t.model, Sender::Other());
     },
     true},
    {"parameter value",
     [](Work& t) {
         t.Enter(Box::cmbf, "c*x");
         t.state.Keep(t.Now());
         t.params.SetCell(ParamColumn(t.params, "c"), 1, "2");
     },
     true},
    // Save would stop on the box, so nothing it wrote stands for what the window holds.
    {"coefficient not a number",
     [](Work& t) {
         t.Kind(End::Left, 1);
         t.state.Keep(t.Now());
         t.boxes.SetText(Box::Editk0, "abc");
     },
     true},
    {"nothing kept", [](Work& t) { t.state = SavedState(); }, true},
};

INSTANTIATE_TEST_SUITE_P(Edits, SavedStateCases, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(SavedState, TheTextIsWhatSaveWritesIntoANewFile)
{
    Work work;
    work.Enter(Box::EditL, "5");
    IniDocument file;
    WriteExperiment(file, ModelToSave(work.model), work.boxes, work.params);
    EXPECT_EQ(work.Now(), file.Serialize());
    EXPECT_NE(work.Now()->find("L=5"), std::string::npos);
}

}  // namespace
}  // namespace teplo
