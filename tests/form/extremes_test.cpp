// Extreme entries, expressions and files, driven through the paths a window and the
// runner take: each must end in a clear message or a sound result, never in a crash,
// a hang or a silent garbage value.

#include "engine/errors.h"
#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "file_text.h"
#include "form/experiment_file.h"
#include "form/experiment_session.h"
#include "form/ini_document.h"
#include "form/validation.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace teplo {
namespace {

using test::FileText;
using test::RandomBytes;
using test::With;

const std::string kFix = "\nИсправьте, пожалуйста.";
const std::string kAaMessage = "Недопустимое значение коэффициента температуропроводимости." + kFix;
const std::string kLMessage = "Недопустимое значение длины стержня." + kFix;
const std::string kNMessage = "Недопустимое значение параметра n." + kFix;
const std::string kMMessage = "Недопустимое значение параметра m." + kFix;
const std::string kDivisionMessage = "Ошибка: деление на ноль!";

// Everything of the model an entry can change.
struct Snapshot {
    double aa, b, L, T, dt, h, k0, kL, h0, hL;
    std::int32_t n, m;
    std::int64_t count;
    std::uint8_t typeLeft, typeRight;
    std::vector<std::string> texts;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Snap(const TExperiment& e)
{
    std::vector<std::string> texts;
    for (int s = 0; s < kSlotCount; ++s)
        texts.push_back(e.Slot(static_cast<SlotId>(s)).text());
    return {e.aa(), e.b(),  e.L(), e.T(), e.dt(),       e.h(),        e.k0(),        e.kL(),
            e.h0(), e.hL(), e.n(), e.m(), e.GetCount(), e.typeLeft(), e.typeRight(), texts};
}

std::vector<std::string> Texts(const std::vector<EntryMessage>& messages)
{
    std::vector<std::string> texts;
    for (const EntryMessage& message : messages)
        texts.push_back(message.text);
    return texts;
}

std::vector<double> Layer(const TExperiment& e)
{
    std::vector<double> layer;
    for (std::int32_t i = 0; i < e.GetCount(); ++i)
        layer.push_back(e.GetCur(i));
    return layer;
}

bool AllFinite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Whether this machine would grant the two layers of the greatest partition.
bool HoldsTheGreatestPartition()
{
    const auto memory = static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGE_SIZE);
    return 2 * (std::uint64_t{INT32_MAX} + 1) * sizeof(double) <= memory;
}

// A new experiment as a new window leaves it, comma as separator.
class Extremes : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDecimalSeparator(',');
        Reset();
    }

    void Reset()
    {
        params = PlainParamTable();
        InitParamTable(params);
        boxes = PlainEntryBoxes();
        experiment = std::make_unique<TExperiment>(params);
        ASSERT_TRUE(NewExperimentEntries(boxes, *experiment).empty());
    }

    std::vector<EntryMessage> Type(Box box, const std::string& text)
    {
        boxes.SetText(box, text);
        return ValidateEntries(boxes, *experiment, Sender::Entry(box)).messages;
    }

    std::vector<EntryMessage> TypeAll(const std::vector<std::pair<Box, std::string>>& entries)
    {
        for (const auto& [box, text] : entries)
            boxes.SetText(box, text);
        return ValidateEntries(boxes, *experiment, Sender::None()).messages;
    }

    PlainParamTable params;
    PlainEntryBoxes boxes;
    std::unique_ptr<TExperiment> experiment;
};

struct EntryCase {
    Box box;
    const char* text;
    bool deltaTMode;
    std::string message;  // empty: none
    const char* shown;    // what the box shows back once the value is stored; null: refused
};

TEST_F(Extremes, EntriesAtTheEndsOfTheirRangesAreTakenOrRefusedClearly)
{
    const std::vector<EntryCase> cases = {
        {Box::Editn, "2147483648", true, kNMessage, nullptr},
        {Box::Editn, "-2147483649", true, kNMessage, nullptr},
        {Box::Editn, "99999999999999999999999", true, kNMessage, nullptr},
        {Box::Editn, "0x7fffffff", true, kNMessage, nullptr},  // only the file reads hexadecimal
        {Box::Editm, "2147483647", false, "", "2147483647"},
        {Box::Editm, "-2147483648", false, "", "2147483647"},
        {Box::Editm, "2147483648", false, kMMessage, nullptr},
        {Box::Editm, "-2147483649", false, kMMessage, nullptr},
        {Box::EditL, "1E300", true, "", "1E300"},
        {Box::EditL, "-1E300", true, "", "1E300"},
        // Stored, but the default u(x,0) = 0,3*sin(3,14*x/l)+... leaves the doubles at
        // 3,14*x, which the range anchors report as a bad length.
        {Box::EditL, "1E308", true, kLMessage, "1E308"},
        {Box::EditL, "1E309", true, kLMessage, nullptr},
        {Box::EditL, "1E-400", true, "", "10"},  // reads as 0, which becomes 10
        {Box::Editdeltat, "1E-300", true, "", "1E-300"},
        {Box::Editdeltat, "1E-400", true, "", "0"},
        {Box::Editaa, "1E300", true, "", "1E300"},
        {Box::Editaa, "1E400", true, kAaMessage, nullptr},
        {Box::Editb, "-1E308", true, "", "-1E308"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(std::string(BoxName(c.box)) + " = " + c.text);
        Reset();
        boxes.SetDeltaTMode(c.deltaTMode);
        const Snapshot before = Snap(*experiment);
        const std::vector<std::string> messages = Texts(Type(c.box, c.text));
        EXPECT_EQ(messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        if (c.shown) {
            EXPECT_EQ(boxes.Text(c.box), c.shown);
        } else {
            EXPECT_EQ(Snap(*experiment), before);
            EXPECT_EQ(boxes.Text(c.box), c.text);
        }
    }
}

TEST_F(Extremes, TheGreatestPartitionsAreRefusedAndKeepTheModel)
{
    if (HoldsTheGreatestPartition())
        GTEST_SKIP() << "this machine holds the layers of the greatest partition";
    for (const char* text : {"2147483647", "-2147483648"}) {
        SCOPED_TRACE(text);
        Reset();
        int code = -1;
        experiment->InitLayers(code);
        const Snapshot before = Snap(*experiment);
        const std::vector<double> layer = Layer(*experiment);
        // Memory said as memory.
        EXPECT_EQ(Texts(Type(Box::Editn, text)),
                  std::vector<std::string>{"Недостаточно памяти для разбиения n = 2147483647: слоям нужно 32 ГБ."});
        EXPECT_EQ(Snap(*experiment), before);
        EXPECT_EQ(Layer(*experiment), layer);
    }
}

TEST_F(Extremes, TheLargestDoubleAsLengthIsReportedAsABadLength)
{
    // The 15 digits of the largest double round beyond the double range: the length
    // is stored, the nodes cannot be bound, and that is said as a bad length.
    EXPECT_EQ(Texts(Type(Box::EditL, "1,7976931348623157E308")), std::vector<std::string>{kLMessage});
    EXPECT_EQ(experiment->L(), DBL_MAX);
    EXPECT_EQ(Texts(Type(Box::EditL, boxes.Text(Box::EditL))), std::vector<std::string>{kLMessage});
    int code = 0;
    EXPECT_THROW(experiment->InitLayers(code), ConversionError);
}

TEST_F(Extremes, HugeDiffusivityIsRefusedByTheConvergenceTest)
{
    ASSERT_TRUE(Type(Box::Editaa, "1E300").empty());
    EXPECT_TRUE(RTooLarge(experiment->GetR()));
    // r of 299 digits is shown whole: "%10.5lf" has no upper bound.
    EXPECT_EQ(ValidateEntries(boxes, *experiment, Sender::Other()).rText.size(), 299u + 6u);
}

struct SchemeCase {
    const char* name;
    std::vector<std::pair<Box, std::string>> entries;
    std::pair<int, int> kinds;
    int steps;
    int code;  // of the first step that reports one, 0 when none does
};

// The scheme checks its own arithmetic: where a value would leave the doubles the step
// ends with code 1, otherwise every node stays a finite number.
TEST_F(Extremes, SteppingUnderExtremeValuesReportsCodeOneOrStaysFinite)
{
    const std::vector<SchemeCase> cases = {
        {"h squared overflows", {{Box::EditL, "1E300"}}, {0, 0}, 1, 1},
        {"tiny time step", {{Box::Editdeltat, "1E-300"}}, {0, 0}, 3, 0},
        {"reciprocal of the step overflows", {{Box::Editdeltat, "1E-310"}}, {0, 0}, 1, 1},
        {"huge diffusivity with a step to match", {{Box::Editaa, "1E300"}, {Box::Editdeltat, "1E-303"}}, {0, 0}, 3, 0},
        {"huge diffusivity beyond convergence", {{Box::Editaa, "1E300"}}, {0, 0}, 5, 1},
        {"1/dt + b is zero", {{Box::Editdeltat, "0,5"}, {Box::Editb, "-2"}}, {0, 0}, 1, 1},
        {"huge heat exchange of the rod", {{Box::Editb, "1E308"}}, {0, 0}, 3, 0},
        {"one interval of a huge rod", {{Box::EditL, "1E300"}, {Box::Editn, "1"}}, {0, 0}, 3, 0},
        {"flux over a tiny conductivity", {{Box::Editk0, "1E-320"}}, {1, 0}, 1, 1},
        {"huge exchange coefficient", {{Box::EdithL, "1E308"}}, {0, 2}, 3, 0},
        {"exchange coefficient times h overflows",
         {{Box::EditL, "1E300"}, {Box::Editn, "1"}, {Box::Edith0, "1E10"}},
         {2, 0},
         1,
         1},
    };
    for (const SchemeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        boxes.SetKind(End::Left, c.kinds.first);
        boxes.SetKind(End::Right, c.kinds.second);
        ASSERT_TRUE(TypeAll(c.entries).empty());
        int code = -1;
        experiment->InitLayers(code);
        ASSERT_EQ(code, 0);
        ASSERT_TRUE(AllFinite(Layer(*experiment)));
        int reported = 0;
        for (int step = 0; step < c.steps && reported == 0; ++step) {
            experiment->NextLayer(code);
            reported = code;
            // A failed step leaves the nodes it did not reach as they were.
            EXPECT_TRUE(AllFinite(Layer(*experiment))) << "step " << step;
        }
        EXPECT_EQ(reported, c.code);
    }
}

struct NodeFailureCase {
    const char* name;
    Box box;
    const char* text;
    std::vector<std::string> messages;  // of the validation that follows, as at Start
    int initialCode;                    // -1: the initial layer raises
    int stepCode;
};

// A function that leaves the doubles, or divides by zero, at one node only.
TEST_F(Extremes, AFunctionFailingAtOneNodeIsReportedWhereTheCallerLooks)
{
    const std::vector<NodeFailureCase> cases = {
        {"initial temperature overflows", Box::cmbfi, "exp(x*100)", {kLMessage}, -1, 0},
        {"initial power overflows", Box::cmbfi, "x^400", {kLMessage}, -1, 0},
        {"initial temperature divides by zero", Box::cmbfi, "1/(x-5)", {kDivisionMessage, kDivisionMessage}, 1, 0},
        {"source overflows", Box::cmbf, "exp(1000*x)", {}, 0, 1},
        {"source power overflows", Box::cmbf, "10^(x*400)", {}, 0, 1},
        {"boundary temperature overflows", Box::cmbmu, "exp(1000000*t)", {}, 0, 1},
    };
    for (const NodeFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        ASSERT_TRUE(Type(c.box, c.text).empty());
        EXPECT_EQ(Texts(ValidateEntries(boxes, *experiment, Sender::None()).messages), c.messages);
        int code = -1;
        if (c.initialCode < 0) {
            try {
                experiment->InitLayers(code);
                ADD_FAILURE() << "the initial layer did not raise";
            } catch (const ArithmeticError& e) {
                EXPECT_FALSE(std::string(e.what()).empty());
            }
            continue;
        }
        experiment->InitLayers(code);
        EXPECT_EQ(code, c.initialCode);
        experiment->NextLayer(code);
        EXPECT_EQ(code, c.stepCode);
        EXPECT_TRUE(AllFinite(Layer(*experiment)));
    }
}

std::string Repeated(const std::string& piece, int times)
{
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::string Sum(const std::string& prefix, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += (i ? "+" : "") + prefix + std::to_string(i);
    return out;
}

// A shape of expression, k times nested or repeated, and its u(0.5, 0).
struct LongExpressionCase {
    const char* name;
    std::function<std::string(int)> text;
    int mostAtTheBound;  // the greatest k whose text is at most kMaxExpressionSize long
    double valueAtHalf;
};

TEST_F(Extremes, ExpressionsUpToTheBoundWorkThroughTheirBoxesAndLongerOnesAreRefused)
{
    const auto nested = [](std::string open, std::string close) {
        return [=](int k) { return Repeated(open, k) + "x" + Repeated(close, k); };
    };
    const std::vector<LongExpressionCase> cases = {
        {"a sum", [](int k) { return "x" + Repeated("+x", k); }, 32'767, 16'384},
        {"brackets nested", nested("(", ")"), 32'767, 0.5},
        {"signs nested", nested("-(", ")"), 21'845, -0.5},
        {"quotients nested", nested("1/(", ")"), 16'383, 2},
        // Blanks are not counted: they are the first thing the checks take away.
        {"a sum with a blank after every sign", [](int k) { return "x" + Repeated(" + x", k); }, 32'767, 16'384},
    };
    for (const LongExpressionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        const std::string longest = c.text(c.mostAtTheBound);
        ASSERT_TRUE(Type(Box::cmbfi, longest).empty());
        EXPECT_EQ(boxes.Text(Box::cmbfi), experiment->Slot(SlotId::fi).text());
        EXPECT_EQ(boxes.History(Box::cmbfi).front(), boxes.Text(Box::cmbfi));
        int code = -1;
        EXPECT_DOUBLE_EQ(experiment->CalcFi(0.5, code), c.valueAtHalf);
        EXPECT_EQ(code, 0);

        // One step more: refused with its own message, and the model keeps the function it had.
        const Snapshot before = Snap(*experiment);
        const std::string tooLong = c.text(c.mostAtTheBound + 1);
        const std::vector<EntryMessage> messages = Type(Box::cmbfi, tooLong);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, kCaptionFunction);
        EXPECT_EQ(messages[0].text, kExpressionTooLong);
        EXPECT_EQ(messages[0].focus, Box::cmbfi);
        EXPECT_EQ(Snap(*experiment), before);
        EXPECT_EQ(boxes.Text(Box::cmbfi), tooLong);
    }
}

TEST_F(Extremes, ASourceOfAThousandParametersSteps)
{
    ASSERT_TRUE(Type(Box::cmbf, Sum("p", 1000)).empty());
    ASSERT_EQ(params.ColCount(), 1001);
    for (int c = 1; c <= 1000; ++c)
        params.SetCell(c, 1, "0,001");
    int code = -1;
    EXPECT_NEAR(experiment->CalcF(0.5, 0, code), 1.0, 1e-12);
    experiment->InitLayers(code);
    experiment->NextLayer(code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(AllFinite(Layer(*experiment)));
}

// --- Files -------------------------------------------------------------------

// What a file opens as: the entries of the window and the model they give.
struct OpenedFile {
    std::vector<EntryMessage> messages;
    std::vector<std::string> boxTexts;
    std::vector<std::string> fHistory;
    Snapshot model;
    std::vector<std::string> paramNames;
    std::vector<std::string> paramValues;
};

class ExtremeFiles : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(','); }

    static OpenedFile Open(std::string_view bytes)
    {
        PlainParamTable params;
        InitParamTable(params);
        TExperiment experiment(params);
        PlainEntryBoxes boxes;
        OpenedFile opened;
        opened.messages = OpenExperimentEntries(IniDocument::Parse(bytes), boxes, experiment, params);
        for (int i = 0; i < kBoxCount; ++i)
            opened.boxTexts.push_back(boxes.Text(static_cast<Box>(i)));
        opened.fHistory = boxes.History(Box::cmbf);
        opened.model = Snap(experiment);
        for (int c = 1; c < params.ColCount(); ++c) {
            opened.paramNames.push_back(params.Cell(c, 0));
            opened.paramValues.push_back(params.Cell(c, 1));
        }
        ExpectSound(opened, experiment);
        return opened;
    }

    // Whatever a file holds, the model keeps its invariants and every message is a box's.
    static void ExpectSound(const OpenedFile& opened, const TExperiment& e)
    {
        EXPECT_GE(e.n(), 1);
        EXPECT_GE(e.m(), 1);
        EXPECT_TRUE(e.L() > 0 && std::isfinite(e.L()));
        EXPECT_TRUE(e.T() > 0 && std::isfinite(e.T()));
        EXPECT_GE(e.dt(), 0);
        EXPECT_EQ(e.GetCount(), std::int64_t{e.n()} + 1);
        for (const EntryMessage& message : opened.messages) {
            EXPECT_TRUE(message.caption == kCaptionError || message.caption == kCaptionFunction) << message.caption;
            EXPECT_FALSE(message.text.empty());
        }
    }
};

// With Parametrs and Functions, so that every section is cut somewhere.
std::string FullFile()
{
    FileText file;
    file.common = "aa=1,5\r\nb=0,5\r\nL=2\r\nf(x,t)=c*x+d\r\n";
    file.left = "type=1\r\nQ0(t)=sin(t)\r\nk0=0,4\r\n";
    file.right = "type=2\r\nQL(t)=c\r\nhL=0,3\r\n";
    file.calculate = "n=10\r\nT=0,2\r\nm=400\r\n";
    file.extra = "[Functions]\r\nf_0=c * x + d\r\nf_1=0,6\r\nfi_0=sin ( 3,14 * x / l )\r\nmu_0=0,6\r\n"
                 "[Parametrs]\r\nc=2\r\nd=-0,5\r\n";
    return file.Bytes();
}

TEST_F(ExtremeFiles, AFileCutAtAnyByteOpensSoundly)
{
    const std::string bytes = FullFile();
    for (std::size_t size = 0; size <= bytes.size(); ++size) {
        SCOPED_TRACE(size);
        Open(std::string_view(bytes).substr(0, size));
        if (::testing::Test::HasFailure())
            break;
    }
    const OpenedFile whole = Open(bytes);
    EXPECT_TRUE(whole.messages.empty());
    EXPECT_EQ(whole.model.aa, 1.5);
    EXPECT_EQ(whole.model.m, 400);
    EXPECT_EQ(whole.paramNames, (std::vector<std::string>{"c", "d"}));
}

TEST_F(ExtremeFiles, BinaryBytesOpenAsAnEmptyFile)
{
    const OpenedFile empty = Open("");
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const OpenedFile binary = Open(RandomBytes(1 << 20, seed));
        EXPECT_EQ(Texts(binary.messages), Texts(empty.messages));
        EXPECT_EQ(binary.boxTexts, empty.boxTexts);
        EXPECT_EQ(binary.model, empty.model);
    }
    const OpenedFile zeros = Open(std::string(1 << 20, '\0'));
    EXPECT_EQ(zeros.model, empty.model);
}

TEST_F(ExtremeFiles, LinesWithoutAnEqualsSignAndThousandsOfSectionsChangeNothing)
{
    const std::string clean = FullFile();
    const OpenedFile expected = Open(clean);

    std::string garbled;
    const std::vector<std::string> junk = {"no equals sign here", "   ", ";aa=5", "=5", "[Common", "\x01\x02\x7f"};
    std::istringstream lines(clean);
    std::size_t k = 0;
    for (std::string line; std::getline(lines, line); ++k)
        garbled += junk[k % junk.size()] + "\r\n" + line + "\n";
    const OpenedFile withJunk = Open(garbled);
    EXPECT_EQ(withJunk.boxTexts, expected.boxTexts);
    EXPECT_EQ(withJunk.model, expected.model);

    // A thousand other sections before the experiment and a thousand of its own names after it.
    std::string sections;
    for (int s = 0; s < 1000; ++s)
        sections += "[S" + std::to_string(s) + "]\r\naa=9\r\nn=7\r\n";
    sections += clean;
    for (int s = 0; s < 1000; ++s)
        sections +=
            "[Common]\r\naa=" + std::to_string(s + 2) + "\r\n[Calculate]\r\nn=" + std::to_string(s + 2) + "\r\n";
    const OpenedFile opened = Open(sections);
    EXPECT_EQ(opened.boxTexts, expected.boxTexts);
    EXPECT_EQ(opened.model, expected.model);
}

struct HugeValueCase {
    const char* name;
    FileText file;
    std::function<void(const OpenedFile&)> check;
};

TEST_F(ExtremeFiles, AValueOfAMegabyteIsReadOrFallsBackToItsDefault)
{
    const std::size_t mb = 1 << 20;
    const std::string nested = std::string(mb / 2, '(') + "x" + std::string(mb / 2, ')');
    const std::vector<HugeValueCase> cases = {
        {"digits beyond the doubles", With([&](FileText& f) { f.common = "b=" + std::string(mb, '7') + "\r\n"; }),
         [](const OpenedFile& o) { EXPECT_EQ(o.model.b, 1); }},
        {"a megabyte of decimals", With([&](FileText& f) { f.common = "aa=0," + std::string(mb, '5') + "\r\n"; }),
         [](const OpenedFile& o) { EXPECT_NEAR(o.model.aa, 5.0 / 9.0, 1e-14); }},
        {"a partition beyond the integers",
         With([&](FileText& f) { f.calculate = "n=" + std::string(mb, '9') + "\r\ndt=0,001\r\n"; }),
         [](const OpenedFile& o) { EXPECT_EQ(o.model.n, 1); }},
        {"a kind beyond the integers",
         With([&](FileText& f) { f.left = "type=0x" + std::string(mb, 'F') + "\r\nmu(t)=t\r\n"; }),
         [](const OpenedFile& o) {
             EXPECT_EQ(o.model.typeLeft, 0);
             EXPECT_EQ(o.boxTexts[static_cast<int>(Box::cmbmu)], "t");
         }},
        // Longer than any expression may be: refused as typing it would be, f keeps the new window's.
        {"a source of nested brackets", With([&](FileText& f) { f.common = "f(x,t)=" + nested + "\r\n"; }),
         [&](const OpenedFile& o) {
             ASSERT_EQ(Texts(o.messages), std::vector<std::string>{std::string(kExpressionTooLong)});
             EXPECT_EQ(o.messages[0].focus, Box::cmbf);
             EXPECT_EQ(o.model.texts[static_cast<int>(SlotId::f)], "0,6");
         }},
        // The history lists only what could be compiled: an entry at the bound stays, a longer one is left out.
        {"history entries", With([&](FileText& f) {
             f.extra = "[Functions]\r\nf_0=" + std::string(mb, 'x') +
                       "\r\nf_1=" + std::string(kMaxExpressionSize, 'y') +
                       "\r\nf_2=" + std::string(kMaxExpressionSize + 1, 'z') + "\r\n";
         }),
         [&](const OpenedFile& o) {
             EXPECT_TRUE(o.messages.empty());
             EXPECT_EQ(o.fHistory.back(), std::string(kMaxExpressionSize, 'y'));
             for (const std::string& entry : o.fHistory)
                 EXPECT_LE(entry.size(), kMaxExpressionSize);
         }},
        {"a parameter name", With([&](FileText& f) { f.extra = "[Parametrs]\r\n" + std::string(mb, 'p') + "=1\r\n"; }),
         [&](const OpenedFile& o) { EXPECT_EQ(o.paramNames, std::vector<std::string>{std::string(mb, 'p')}); }},
        {"a parameter value", With([&](FileText& f) { f.extra = "[Parametrs]\r\np=" + std::string(mb, '1') + "\r\n"; }),
         [&](const OpenedFile& o) { EXPECT_EQ(o.paramValues, std::vector<std::string>{std::string(mb, '1')}); }},
    };
    for (const HugeValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(Open(c.file.Bytes()));
    }
}

TEST_F(ExtremeFiles, ADeviceThatNeverEndsIsNotRead) { EXPECT_THROW(IniDocument::Load("/dev/zero"), IniReadError); }

}  // namespace
}  // namespace teplo
