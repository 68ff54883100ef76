// The file's sections beyond the seven: [Scheme], [Demo] and [Compare], written only when they differ from
// their defaults, erased by Save before it writes, read back into the window's entries.

#include "form/experiment_file.h"

#include "engine/numbers.h"

#include <gtest/gtest.h>

namespace teplo {
namespace {

class SchemeSections : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(','); }

    static PlainParamTable Table()
    {
        PlainParamTable table;
        InitParamTable(table);
        return table;
    }

    static std::string Written(const SavedModel& model, const PlainEntryBoxes& boxes, std::string_view old = {})
    {
        IniDocument doc = IniDocument::Parse(old);
        WriteExperiment(doc, model, boxes, Table());
        return doc.Serialize();
    }

    static std::string Tail(const std::string& text)
    {
        const std::size_t at = text.find("[Scheme]");
        return at == std::string::npos ? text.substr(std::min(text.find("[Demo]"), text.size())) : text.substr(at);
    }
};

TEST_F(SchemeSections, OnlyWhatDiffersFromTheDefaultsIsWritten)
{
    struct Case {
        double sigma;
        bool unstable, stopAtT;
        const char* tail;
    };
    const Case cases[] = {
        {0, false, false, ""},
        {0.5, false, false, "[Scheme]\r\nsigma=0,5\r\n"},
        {0, true, false, "[Scheme]\r\nunstable=1\r\n"},
        {0, false, true, "[Demo]\r\nstopAtT=1\r\n"},
        {1, true, true, "[Scheme]\r\nsigma=1\r\nunstable=1\r\n[Demo]\r\nstopAtT=1\r\n"},
    };
    for (const Case& c : cases) {
        SavedModel model;
        model.sigma = c.sigma;
        PlainEntryBoxes boxes;
        boxes.SetChecked(Check::Unstable, c.unstable);
        boxes.SetChecked(Check::StopAtT, c.stopAtT);
        const std::string text = Written(model, boxes);
        EXPECT_EQ(Tail(text), c.tail) << c.sigma << c.unstable << c.stopAtT;
        if (!*c.tail) {
            EXPECT_EQ(text, Written(SavedModel{}, PlainEntryBoxes{}));  // as before the sections came
        }
    }
}

TEST_F(SchemeSections, SaveErasesThemBeforeWritingAndKeepsTheRest)
{
    const std::string old = "[Demo]\r\nstopAtT=1\r\nold=2\r\n[Notes]\r\nn=1\r\n[Scheme]\r\nsigma=0,5\r\nunstable=1\r\n";
    const std::string text = Written(SavedModel{}, PlainEntryBoxes{}, old);
    EXPECT_EQ(text.find("[Scheme]"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Demo]"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("[Notes]\r\nn=1\r\n", 0), 0u) << text;
}

TEST_F(SchemeSections, OpenReadsThemBack)
{
    SavedModel model;
    model.sigma = 0.25;
    PlainEntryBoxes saved;
    saved.SetChecked(Check::Unstable, true);
    saved.SetChecked(Check::StopAtT, true);
    PlainEntryBoxes opened;
    PlainParamTable params = Table();
    std::vector<UnreadValue> unread;
    ReadExperiment(IniDocument::Parse(Written(model, saved)), opened, params, &unread);
    EXPECT_TRUE(unread.empty());
    EXPECT_EQ(opened.Text(Box::Editsigma), "0,25");
    EXPECT_TRUE(opened.Checked(Check::Unstable));
    EXPECT_TRUE(opened.Checked(Check::StopAtT));

    // Absent, the new window's entries stand.
    PlainEntryBoxes fresh;
    fresh.SetText(Box::Editsigma, "0");
    ReadExperiment(IniDocument::Parse(Written(SavedModel{}, PlainEntryBoxes{})), fresh, params);
    EXPECT_EQ(fresh.Text(Box::Editsigma), "0");
    EXPECT_FALSE(fresh.Checked(Check::Unstable));
}

// «Сравнить схемы»: [Compare] only while ticked, its weights as the boxes hold them, the empty one
// left out; one that does not read is noted and compares none.
TEST_F(SchemeSections, TheComparisonHasASectionOfItsOwnWhileTicked)
{
    struct Case {
        ComparisonEntries comparison;
        const char* section;
    };
    const Case cases[] = {
        {{false, {"0,5", "1"}}, ""},
        {{true, {"0,5", "1"}}, "[Compare]\r\non=1\r\nsigma1=0,5\r\nsigma2=1\r\n"},
        {{true, {"", "0,25"}}, "[Compare]\r\non=1\r\nsigma2=0,25\r\n"},
    };
    for (const Case& c : cases) {
        PlainEntryBoxes boxes;
        boxes.SetComparison(c.comparison);
        const std::string text = Written(SavedModel{}, boxes);
        const std::size_t at = text.find("[Compare]");
        EXPECT_EQ(at == std::string::npos ? std::string() : text.substr(at), c.section) << text;
        if (!*c.section) {
            EXPECT_EQ(text, Written(SavedModel{}, PlainEntryBoxes{}));
            continue;
        }
        PlainEntryBoxes opened;
        PlainParamTable params = Table();
        std::vector<UnreadValue> unread;
        ReadExperiment(IniDocument::Parse(text), opened, params, &unread);
        EXPECT_TRUE(unread.empty());
        EXPECT_EQ(opened.Comparison(), c.comparison);
    }
    // Save erases it first.
    EXPECT_EQ(Written(SavedModel{}, PlainEntryBoxes{}, "[Compare]\r\non=1\r\nsigma1=1\r\n").find("[Compare]"),
              std::string::npos);

    PlainEntryBoxes opened;
    PlainParamTable params = Table();
    std::vector<UnreadValue> unread;
    ReadExperiment(IniDocument::Parse("[Compare]\r\non=2\r\nsigma1=1,5\r\nsigma2=0.5\r\n"), opened, params, &unread);
    EXPECT_EQ(opened.Comparison(), ComparisonEntries{});
    const std::vector<UnreadValue> expected{
        {"Compare", "on", "2", "0", UnreadValue::Why::OutOfRange},
        {"Compare", "sigma1", "1,5", "", UnreadValue::Why::OutOfRange},
        {"Compare", "sigma2", "0.5", "", UnreadValue::Why::NotReal},
    };
    EXPECT_EQ(unread, expected);
}

}  // namespace
}  // namespace teplo
