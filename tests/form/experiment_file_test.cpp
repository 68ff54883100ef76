#include "form/experiment_file.h"

#include "engine/codepage.h"
#include "engine/errors.h"
#include "engine/numbers.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace teplo {
namespace {

using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

class ExperimentFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = DecimalSeparator();
        SetDecimalSeparator(',');
    }
    void TearDown() override { SetDecimalSeparator(saved_); }

private:
    char saved_ = ',';
};

// A new window's entries, each box with a text that tells whether the file changed it.
PlainEntryBoxes NewWindow()
{
    PlainEntryBoxes boxes;
    for (int i = 0; i < kBoxCount; ++i) {
        const Box box = static_cast<Box>(i);
        boxes.SetText(box, "new " + std::string(BoxName(box)));
    }
    boxes.SetDeltaTMode(true);
    return boxes;
}

PlainParamTable NewTable()
{
    PlainParamTable table;
    InitParamTable(table);
    return table;
}

struct Opened {
    PlainEntryBoxes boxes = NewWindow();
    PlainParamTable params = NewTable();
};

Opened Open(std::string_view fileBytes)
{
    Opened opened;
    ReadExperiment(IniDocument::Parse(fileBytes), opened.boxes, opened.params);
    return opened;
}

std::vector<IniEntry> Columns(const ParamTable& table)
{
    std::vector<IniEntry> columns;
    for (int col = 1; col < table.ColCount(); ++col)
        columns.push_back({table.Cell(col, 0), table.Cell(col, 1)});
    return columns;
}

// The experiment of the file example: left end kind 1, right end kind 0, the time step given.
SavedModel ExampleModel()
{
    SavedModel model;
    model.aa = 1;
    model.b = 0.5;
    model.L = 10;
    model.dt = 0.001;
    model.T = 0.1;
    model.n = 50;
    model.m = 30;
    model.f = "0";
    model.fi = "sin ( x )";
    model.mu = "0,6";
    model.nu = "t";
    return model;
}

PlainEntryBoxes ExampleBoxes()
{
    PlainEntryBoxes boxes = NewWindow();
    boxes.SetKind(End::Left, 1);
    boxes.SetKind(End::Right, 0);
    boxes.SetText(Box::cmbQ0, "0");
    boxes.SetText(Box::Editk0, "2");
    boxes.SetDeltaTMode(true);
    return boxes;
}

constexpr std::string_view kExampleStart = "[Common]\r\naa=1\r\nb=0,5\r\nL=10\r\nf(x,t)=0\r\n"
                                           "[Begin]\r\nu(x,0)=sin ( x )\r\n"
                                           "[GranicaLeft]\r\ntype=1\r\nQ0(t)=0\r\nk0=2\r\n"
                                           "[GranicaRight]\r\ntype=0\r\nnu(t)=t\r\n"
                                           "[Calculate]\r\nn=50\r\ndt=0,001\r\n";

TEST_F(ExperimentFileTest, WritesTheExampleByteForByte)
{
    IniDocument doc;
    WriteExperiment(doc, ExampleModel(), ExampleBoxes(), NewTable());
    EXPECT_EQ(doc.Serialize(), kExampleStart);
}

TEST_F(ExperimentFileTest, TheExactSolutionHasASectionOfItsOwnOnlyWhenGivenOrRemembered)
{
    IniDocument doc = IniDocument::Parse("[Exact]\r\nU(x,t)=old\r\nU_0=old\r\n[Notes]\r\na=1\r\n");
    SavedModel model = ExampleModel();
    PlainEntryBoxes boxes = ExampleBoxes();
    model.U = "x * t";
    boxes.InsertHistory(Box::cmbU, 0, "x * t");
    boxes.InsertHistory(Box::cmbU, 1, "x + t");
    WriteExperiment(doc, model, boxes, NewTable());
    const std::string exact = "[Exact]\r\nU(x,t)=x * t\r\nU_0=x * t\r\nU_1=x + t\r\n";
    EXPECT_EQ(doc.Serialize(), "[Notes]\r\na=1\r\n" + std::string(kExampleStart) + exact);

    const Opened opened = Open(doc.Serialize());
    EXPECT_EQ(opened.boxes.Text(Box::cmbU), "x * t");
    EXPECT_EQ(opened.boxes.History(Box::cmbU), (std::vector<std::string>{"x * t", "x + t"}));

    // Cleared, it leaves its history only; with neither, nothing stale.
    model.U.clear();
    WriteExperiment(doc, model, boxes, NewTable());
    EXPECT_EQ(doc.Serialize(),
              "[Notes]\r\na=1\r\n" + std::string(kExampleStart) + "[Exact]\r\nU_0=x * t\r\nU_1=x + t\r\n");
    EXPECT_EQ(Open(doc.Serialize()).boxes.Text(Box::cmbU), "");
    WriteExperiment(doc, model, ExampleBoxes(), NewTable());
    EXPECT_EQ(doc.Serialize(), "[Notes]\r\na=1\r\n" + std::string(kExampleStart));
}

TEST_F(ExperimentFileTest, WritesHistoriesInTheirOrderAndNamedParametersInWindows1251)
{
    PlainEntryBoxes boxes = ExampleBoxes();
    boxes.InsertHistory(Box::cmbf, 0, "0");
    boxes.InsertHistory(Box::cmbf, 0, "x * t");
    boxes.InsertHistory(Box::cmbmu, 0, "Ёлка");
    boxes.InsertHistory(Box::cmbQL, 0, "1");
    boxes.InsertHistory(Box::cmbnu, 0, "t");
    PlainParamTable params = NewTable();
    params.SetColCount(4);
    params.SetCell(1, 0, "k");
    params.SetCell(1, 1, "2,5");
    params.SetCell(3, 0, "w");
    params.SetCell(3, 1, "два");
    IniDocument doc;
    WriteExperiment(doc, ExampleModel(), boxes, params);
    EXPECT_EQ(doc.Serialize(), std::string(kExampleStart) +
                                   "[Functions]\r\nf_0=x * t\r\nf_1=0\r\nnu_0=t\r\nmu_0=\xA8\xEB\xEA\xE0\r\nQL_0=1\r\n"
                                   "[Parametrs]\r\nk=2,5\r\nw=\xE4\xE2\xE0\r\n");
}

TEST_F(ExperimentFileTest, WritesEachEndByItsKindAndTheTimeByItsMode)
{
    struct Case {
        int left, right;
        bool deltaT;
        std::string_view expected;  // the lines after [Begin]
    } cases[] = {
        {2, 1, false,
         "[GranicaLeft]\r\ntype=2\r\nQ0(t)=q0\r\nh0=3\r\n[GranicaRight]\r\ntype=1\r\nQL(t)=ql\r\nkL=4\r\n"
         "[Calculate]\r\nn=50\r\nT=0,1\r\nm=30\r\n"},
        {0, 2, true,
         "[GranicaLeft]\r\ntype=0\r\nmu(t)=0,6\r\n[GranicaRight]\r\ntype=2\r\nQL(t)=ql\r\nhL=1E-5\r\n"
         "[Calculate]\r\nn=50\r\ndt=0,001\r\n"},
        {-1, 7, true, "[Calculate]\r\nn=50\r\ndt=0,001\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "/" + std::to_string(c.right));
        PlainEntryBoxes boxes = NewWindow();
        boxes.SetKind(End::Left, c.left);
        boxes.SetKind(End::Right, c.right);
        boxes.SetDeltaTMode(c.deltaT);
        boxes.SetText(Box::cmbQ0, "q0");
        boxes.SetText(Box::cmbQL, "ql");
        boxes.SetText(Box::Editk0, "bad, not read");
        boxes.SetText(Box::Edith0, " 3,0 ");
        boxes.SetText(Box::EditkL, "4");
        boxes.SetText(Box::EdithL, "0,00001");
        IniDocument doc;
        WriteExperiment(doc, ExampleModel(), boxes, NewTable());
        const std::string text = doc.Serialize();
        const std::string_view begin = "[Begin]\r\nu(x,0)=sin ( x )\r\n";
        EXPECT_EQ(text.substr(text.find(begin) + begin.size()), c.expected);
    }
}

TEST_F(ExperimentFileTest, CoefficientThatIsNoRealStopsTheSaveBeforeAnyChange)
{
    TempFolder folder;
    const std::string path = folder.File("x.etp");
    const std::string old = "[Common]\r\naa=3\r\n[Notes]\r\nn=1\r\n";
    WriteFileBytes(path, old);
    struct Case {
        End end;
        int kind;
        Box box;
    } cases[] = {
        {End::Left, 1, Box::Editk0},
        {End::Left, 2, Box::Edith0},
        {End::Right, 1, Box::EditkL},
        {End::Right, 2, Box::EdithL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BoxName(c.box)));
        PlainEntryBoxes boxes = ExampleBoxes();
        boxes.SetKind(c.end, c.kind);
        boxes.SetText(c.box, "0.5");
        IniDocument doc = IniDocument::Parse(old);
        try {
            WriteExperiment(doc, ExampleModel(), boxes, NewTable());
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& e) {
            EXPECT_NE(std::string(e.what()).find("\"0.5\" не является действительным числом"), std::string::npos);
        }
        EXPECT_EQ(doc.Serialize(), old);
        EXPECT_THROW(SaveExperimentFile(path, ExampleModel(), boxes, NewTable()), ConversionError);
        EXPECT_EQ(ReadFileBytes(path), old);
    }
}

TEST_F(ExperimentFileTest, SavingKeepsOtherSectionsAndDropsTheOldExperiment)
{
    TempFolder folder;
    const std::string path = folder.File("x.etp");
    WriteFileBytes(path, "; written by hand\r\n[Notes]\r\nnote=keep\r\n[Calculate]\r\ndt=0,5\r\nold=1\r\n"
                         "[Common]\r\nstale=1\r\n[Parametrs]\r\nq=1\r\n[Tail]\r\nx\r\n");
    PlainEntryBoxes boxes = ExampleBoxes();
    boxes.SetDeltaTMode(false);
    SaveExperimentFile(path, ExampleModel(), boxes, NewTable());
    const IniDocument doc = IniDocument::Load(path);
    const std::string text = doc.Serialize();
    EXPECT_EQ(text.rfind("; written by hand\r\n[Notes]\r\nnote=keep\r\n[Tail]\r\nx\r\n[Common]\r\n", 0), 0u) << text;
    EXPECT_FALSE(doc.HasKey("Calculate", "dt"));
    EXPECT_FALSE(doc.HasKey("Calculate", "old"));
    EXPECT_FALSE(doc.HasKey("Common", "stale"));
    EXPECT_FALSE(doc.HasSection("Parametrs"));
    EXPECT_EQ(doc.Value("Calculate", "T"), "0,1");
    EXPECT_EQ(doc.Value("Calculate", "m"), "30");
}

TEST_F(ExperimentFileTest, SavingTwiceGivesTheSameFileAndOpensAsSaved)
{
    TempFolder folder;
    const std::string path = folder.File("опыт.etp");
    PlainEntryBoxes boxes = ExampleBoxes();
    boxes.InsertHistory(Box::cmbfi, 0, "sin ( x )");
    boxes.InsertHistory(Box::cmbQ0, 0, "Тепло");
    PlainParamTable params = NewTable();
    params.SetCell(1, 0, "k");
    params.SetCell(1, 1, "1,25");
    SaveExperimentFile(path, ExampleModel(), boxes, params);
    const std::string first = ReadFileBytes(path);
    SaveExperimentFile(path, ExampleModel(), boxes, params);
    EXPECT_EQ(ReadFileBytes(path), first);

    Opened opened;
    ASSERT_TRUE(LoadExperimentFile(path, opened.boxes, opened.params));
    const std::pair<Box, std::string> texts[] = {
        {Box::Editaa, "1"},        {Box::Editb, "0,5"},        {Box::EditL, "10"},        {Box::cmbf, "0"},
        {Box::cmbfi, "sin ( x )"}, {Box::cmbQ0, "0"},          {Box::Editk0, "2"},        {Box::cmbnu, "t"},
        {Box::Editn, "50"},        {Box::Editdeltat, "0,001"}, {Box::cmbmu, "new cmbmu"}, {Box::EditT, "new EditT"},
    };
    for (const auto& [box, text] : texts)
        EXPECT_EQ(opened.boxes.Text(box), text) << BoxName(box);
    EXPECT_EQ(opened.boxes.Kind(End::Left), 1);
    EXPECT_EQ(opened.boxes.Kind(End::Right), 0);
    EXPECT_TRUE(opened.boxes.DeltaTMode());
    EXPECT_EQ(opened.boxes.History(Box::cmbQ0), std::vector<std::string>{"Тепло"});
    EXPECT_EQ(opened.boxes.History(Box::cmbfi), std::vector<std::string>{"sin ( x )"});
    EXPECT_EQ(Columns(opened.params), (std::vector<IniEntry>{{"k", "1,25"}}));
}

TEST_F(ExperimentFileTest, EmptyFileOpensWithAllDefaults)
{
    const Opened opened = Open("");
    const std::pair<Box, std::string> texts[] = {
        {Box::Editaa, "1"},
        {Box::Editb, "1"},
        {Box::EditL, "1"},
        {Box::cmbf, "1"},
        {Box::cmbfi, "1"},
        {Box::cmbmu, "1"},
        {Box::cmbnu, "1"},
        {Box::Editn, "1"},
        // the calculation mode, the boxes of the other kinds and their coefficients keep the window's texts
        {Box::Editdeltat, "new Editdeltat"},
        {Box::EditT, "new EditT"},
        {Box::Editm, "new Editm"},
        {Box::cmbQ0, "new cmbQ0"},
        {Box::Editk0, "new Editk0"},
        {Box::EdithL, "new EdithL"},
    };
    for (const auto& [box, text] : texts)
        EXPECT_EQ(opened.boxes.Text(box), text) << BoxName(box);
    EXPECT_EQ(opened.boxes.Kind(End::Left), 0);
    EXPECT_EQ(opened.boxes.Kind(End::Right), 0);
    EXPECT_TRUE(opened.boxes.DeltaTMode());
    EXPECT_TRUE(opened.boxes.History(Box::cmbf).empty());
    EXPECT_EQ(opened.params.ColCount(), 2);
    EXPECT_EQ(opened.params.Cell(0, 0), kParamHeading);
    EXPECT_EQ(Columns(opened.params), (std::vector<IniEntry>{{"", ""}}));
}

TEST_F(ExperimentFileTest, OpensTheCalculationModeThatIsStored)
{
    struct Case {
        std::string_view calculate;
        bool deltaTBefore, deltaTAfter;
        std::string_view dt, T, m;
    } cases[] = {
        {"dt=0,01\r\nT=2\r\nm=5\r\n", true, false, "0,01", "2", "5"},
        {"T=2\r\nm=5\r\n", true, false, "new Editdeltat", "2", "5"},
        {"dt=\r\nT=x\r\nm=\r\n", true, false, "0,3", "3", "10"},
        {"dt=0,01\r\nT=2\r\n", false, true, "0,01", "new EditT", "new Editm"},
        {"m=5\r\n", false, false, "new Editdeltat", "new EditT", "new Editm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.calculate));
        PlainEntryBoxes boxes = NewWindow();
        boxes.SetDeltaTMode(c.deltaTBefore);
        PlainParamTable params = NewTable();
        ReadExperiment(IniDocument::Parse("[Calculate]\r\n" + std::string(c.calculate)), boxes, params);
        EXPECT_EQ(boxes.DeltaTMode(), c.deltaTAfter);
        EXPECT_EQ(boxes.Text(Box::Editdeltat), c.dt);
        EXPECT_EQ(boxes.Text(Box::EditT), c.T);
        EXPECT_EQ(boxes.Text(Box::Editm), c.m);
    }
}

TEST_F(ExperimentFileTest, OpensOnlyTheKeysOfTheStoredKind)
{
    struct Case {
        std::string_view section;
        int kind;
        std::vector<std::pair<Box, std::string>> texts;
    } cases[] = {
        {"[GranicaLeft]\r\ntype=1\r\nmu(t)=m\r\nQ0(t)=q\r\nk0=2,50\r\nh0=9\r\n",
         1,
         {{Box::cmbQ0, "q"}, {Box::Editk0, "2,5"}, {Box::cmbmu, "new cmbmu"}, {Box::Edith0, "new Edith0"}}},
        {"[GranicaLeft]\r\ntype=2\r\nmu(t)=m\r\nk0=2\r\nh0=zz\r\n",
         2,
         {{Box::cmbQ0, "1"}, {Box::Edith0, "1"}, {Box::cmbmu, "new cmbmu"}, {Box::Editk0, "new Editk0"}}},
        {"[GranicaLeft]\r\ntype=0\r\nmu(t)=m\r\nQ0(t)=q\r\n", 0, {{Box::cmbmu, "m"}, {Box::cmbQ0, "new cmbQ0"}}},
        {"[GranicaLeft]\r\ntype=0x2\r\nQ0(t)=q\r\nh0=4\r\n", 2, {{Box::cmbQ0, "q"}, {Box::Edith0, "4"}}},
        {"[GranicaLeft]\r\ntype=7\r\nmu(t)=m\r\nQ0(t)=q\r\nk0=2\r\nh0=3\r\n",
         7,
         {{Box::cmbmu, "new cmbmu"},
          {Box::cmbQ0, "new cmbQ0"},
          {Box::Editk0, "new Editk0"},
          {Box::Edith0, "new Edith0"}}},
        {"[GranicaLeft]\r\ntype=one\r\n", 0, {{Box::cmbmu, "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section));
        const Opened opened = Open(c.section);
        EXPECT_EQ(opened.boxes.Kind(End::Left), c.kind);
        for (const auto& [box, text] : c.texts)
            EXPECT_EQ(opened.boxes.Text(box), text) << BoxName(box);
        EXPECT_EQ(opened.boxes.Kind(End::Right), 0);
        EXPECT_EQ(opened.boxes.Text(Box::cmbnu), "1");
    }
    const Opened right = Open("[GranicaRight]\r\ntype=2\r\nnu(t)=n\r\nQL(t)=ql\r\nkL=5\r\nhL=6\r\n");
    EXPECT_EQ(right.boxes.Kind(End::Right), 2);
    EXPECT_EQ(right.boxes.Text(Box::cmbQL), "ql");
    EXPECT_EQ(right.boxes.Text(Box::EdithL), "6");
    EXPECT_EQ(right.boxes.Text(Box::EditkL), "new EditkL");
    EXPECT_EQ(right.boxes.Text(Box::cmbnu), "new cmbnu");
}

TEST_F(ExperimentFileTest, ReadsNumbersStrictlyFallingBackToDefaults)
{
    struct Case {
        char separator;
        std::string_view aa, expectedAa, n, expectedN;
    } cases[] = {
        {',', "0.5", "1", "12", "12"},
        {',', "0,5", "0,5", "0x1F", "31"},
        {',', "1,50", "1,5", "0X7fffffff", "2147483647"},
        {',', " -2,5e-7 ", "-2,5E-7", "-7", "-7"},
        {',', "", "1", "", "1"},
        {',', "1e999", "1", "1,5", "1"},
        {',', "abc", "1", "99999999999", "1"},
        {',', "1 000", "1", "0x", "1"},
        {',', "1,5x", "1", "0x-1", "1"},
        {',', "1,5", "1,5", "0x80000000", "1"},
        {'.', "0.5", "0.5", "+3", "3"},
        {'.', "0,5", "1", "3 4", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.separator) + " aa=" + std::string(c.aa) + " n=" + std::string(c.n));
        SetDecimalSeparator(c.separator);
        const Opened opened =
            Open("[Common]\r\naa=" + std::string(c.aa) + "\r\n[Calculate]\r\nn=" + std::string(c.n) + "\r\n");
        EXPECT_EQ(opened.boxes.Text(Box::Editaa), c.expectedAa);
        EXPECT_EQ(opened.boxes.Text(Box::Editn), c.expectedN);
    }
}

TEST_F(ExperimentFileTest, OpensHistoriesUpToTheFirstGapLeavingOutCaseDuplicates)
{
    Opened opened;
    opened.boxes.InsertHistory(Box::cmbfi, 0, "x");
    ReadExperiment(
        IniDocument::Parse(Utf8ToCodePage("[Functions]\r\n"
                                          "mu_0=t\r\nmu_1=sin ( t )\r\nmu_3=never\r\n"
                                          "f_0=Ёлка * x\r\nf_1=ЁЛКА * X\r\nf_2=x\r\nf_3=SIN ( X )\r\nf_4=sin ( x )\r\n"
                                          "fi_0=X\r\nfi_1=x + 1\r\n"
                                          "QL_1=no first entry\r\n",
                                          kCp1251)),
        opened.boxes, opened.params);
    EXPECT_EQ(opened.boxes.History(Box::cmbmu), (std::vector<std::string>{"t", "sin ( t )"}));
    EXPECT_EQ(opened.boxes.History(Box::cmbf), (std::vector<std::string>{"Ёлка * x", "x", "SIN ( X )"}));
    EXPECT_EQ(opened.boxes.History(Box::cmbfi), (std::vector<std::string>{"x", "x + 1"}));
    EXPECT_TRUE(opened.boxes.History(Box::cmbQL).empty());
}

TEST_F(ExperimentFileTest, ParameterColumnsRoundTripInOrder)
{
    PlainParamTable params = NewTable();
    params.SetColCount(5);
    const IniEntry cells[] = {{"a", "1,5"}, {"", "9"}, {"A", "два"}, {"k", ""}};
    for (int d = 0; d < 4; ++d) {
        params.SetCell(d + 1, 0, cells[d].name);
        params.SetCell(d + 1, 1, cells[d].value);
    }
    IniDocument doc;
    WriteExperiment(doc, ExampleModel(), ExampleBoxes(), params);
    EXPECT_EQ(doc.Entries("Parametrs"), (std::vector<IniEntry>{{"a", "1,5"}, {"A", "два"}, {"k", ""}}));

    Opened opened;
    opened.params.SetColCount(9);  // whatever the table held, the file decides
    ReadExperiment(doc, opened.boxes, opened.params);
    EXPECT_EQ(Columns(opened.params), (std::vector<IniEntry>{{"a", "1,5"}, {"A", "два"}, {"k", ""}}));

    const Opened fromFile = Open("[Parametrs]\r\nz=3\r\nnot a line\r\ny = 0,5 \r\nx=\r\n");
    EXPECT_EQ(Columns(fromFile.params), (std::vector<IniEntry>{{"z", "3"}, {"y", "0,5"}, {"x", ""}}));
    EXPECT_EQ(Columns(Open("[Parametrs]\r\nno lines\r\n").params), (std::vector<IniEntry>{{"", ""}}));
}

// A name's value is read under that name, so a name that occurs again takes its first line's
// value; a name in other letter case is another parameter with its own value.
TEST_F(ExperimentFileTest, ParameterValueIsTheFirstOfItsName)
{
    EXPECT_EQ(Columns(Open("[Parametrs]\r\nc=1\r\nk=2\r\nc=3\r\n").params),
              (std::vector<IniEntry>{{"c", "1"}, {"k", "2"}, {"c", "1"}}));
    EXPECT_EQ(Columns(Open("[Parametrs]\r\nA=1\r\na=2\r\nA=3\r\n").params),
              (std::vector<IniEntry>{{"A", "1"}, {"a", "2"}, {"A", "1"}}));
}

TEST_F(ExperimentFileTest, RussianTextsSurviveTheFileInWindows1251)
{
    TempFolder folder;
    const std::string path = folder.File("x.etp");
    PlainEntryBoxes boxes = ExampleBoxes();
    boxes.SetText(Box::cmbQ0, "Ёж");
    SaveExperimentFile(path, ExampleModel(), boxes, NewTable());
    EXPECT_NE(ReadFileBytes(path).find("Q0(t)=\xA8\xE6\r\n"), std::string::npos);
    Opened opened;
    ASSERT_TRUE(LoadExperimentFile(path, opened.boxes, opened.params));
    EXPECT_EQ(opened.boxes.Text(Box::cmbQ0), "Ёж");
}

TEST_F(ExperimentFileTest, MissingFileOpensNothingAndUnwritableSaveNamesTheFile)
{
    TempFolder folder;
    Opened opened;
    EXPECT_FALSE(LoadExperimentFile(folder.File("missing.etp"), opened.boxes, opened.params));
    EXPECT_EQ(opened.boxes.Text(Box::Editaa), "new Editaa");
    EXPECT_EQ(opened.params.Revision(), NewTable().Revision());

    const std::string path = folder.File("missing/x.etp");
    try {
        SaveExperimentFile(path, ExampleModel(), ExampleBoxes(), NewTable());
        ADD_FAILURE() << "no error";
    } catch (const IniWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
}

}  // namespace
}  // namespace teplo
