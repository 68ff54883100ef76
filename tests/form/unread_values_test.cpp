#include "form/experiment_file.h"

#include "engine/numbers.h"

#include <gtest/gtest.h>

namespace teplo {
namespace {

using Why = UnreadValue::Why;

struct UnreadCase {
    char separator;
    const char* file;
    std::vector<UnreadValue> unread;
};

// A new window's texts, as Open finds them before it reads the file.
PlainEntryBoxes NewWindow()
{
    PlainEntryBoxes boxes;
    boxes.SetText(Box::EditT, "0,1");
    boxes.SetText(Box::Editm, "30");
    return boxes;
}

class UnreadValues : public ::testing::TestWithParam<UnreadCase> {
protected:
    void TearDown() override { SetDecimalSeparator(','); }
};

TEST_P(UnreadValues, ArePresentKeysThatTookTheirDefaultsAndChangeNothingRead)
{
    const UnreadCase& c = GetParam();
    SetDecimalSeparator(c.separator);
    const IniDocument doc = IniDocument::Parse(c.file);

    PlainEntryBoxes reported = NewWindow(), silent = NewWindow();
    PlainParamTable reportedParams, silentParams;
    std::vector<UnreadValue> unread;
    ReadExperiment(doc, reported, reportedParams, &unread);
    ReadExperiment(doc, silent, silentParams);
    EXPECT_EQ(unread, c.unread) << c.file;

    for (int i = 0; i < kBoxCount; ++i)
        EXPECT_EQ(reported.Text(static_cast<Box>(i)), silent.Text(static_cast<Box>(i)));
    EXPECT_EQ(reported.DeltaTMode(), silent.DeltaTMode());
    EXPECT_EQ(reported.Kind(End::Left), silent.Kind(End::Left));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadValues,
    ::testing::Values(
        UnreadCase{',', "", {}},
        UnreadCase{',', "[Common]\naa=0,5\nb=-1E-3\nL=2\n[Calculate]\nn=0x1F\ndt=1,5e-3\n", {}},
        UnreadCase{',',
                   "[Common]\naa=0.5\nb=abc\nL=\n",
                   {{"Common", "aa", "0.5", "1", Why::NotReal},
                    {"Common", "b", "abc", "1", Why::NotReal},
                    {"Common", "L", "", "1", Why::NotReal}}},
        UnreadCase{'.', "[Calculate]\nn=10\ndt=0,001\n", {{"Calculate", "dt", "0,001", "0.3", Why::NotReal}}},
        UnreadCase{
            ',',
            "[GranicaLeft]\ntype=x\n[GranicaRight]\ntype=2\nhL=1.5\nkL=junk\n",
            {{"GranicaLeft", "type", "x", "0", Why::NotInteger}, {"GranicaRight", "hL", "1.5", "1", Why::NotReal}}},
        UnreadCase{
            ',',
            "[Calculate]\nn=1e3\nT=2,5\nm=0x1G\n",
            {{"Calculate", "n", "1e3", "1", Why::NotInteger}, {"Calculate", "m", "0x1G", "10", Why::NotInteger}}},
        UnreadCase{',', "[Calculate]\nn=99999999999\n", {{"Calculate", "n", "99999999999", "1", Why::NotInteger}}},
        UnreadCase{',', "[Calculate]\nT=2\n", {{"Calculate", "T", "2", "0,1", Why::WithoutPair}}},
        UnreadCase{',', "[Calculate]\ndt=0,01\nm=5\n", {{"Calculate", "m", "5", "30", Why::WithoutPair}}},
        UnreadCase{',', "[Scheme]\nsigma=0,5\nunstable=1\n[Demo]\nstopAtT=0\n", {}},
        UnreadCase{',',
                   "[Scheme]\nsigma=0.5\nunstable=yes\n[Demo]\nstopAtT=2\n",
                   {{"Scheme", "sigma", "0.5", "0", Why::NotReal},
                    {"Scheme", "unstable", "yes", "0", Why::NotInteger},
                    {"Demo", "stopAtT", "2", "0", Why::OutOfRange}}},
        UnreadCase{'.', "[Scheme]\nsigma=1.5\n", {{"Scheme", "sigma", "1.5", "0", Why::OutOfRange}}}));

}  // namespace
}  // namespace teplo
