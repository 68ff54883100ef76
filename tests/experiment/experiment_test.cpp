#include "model_fixture.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace teplo::testing {
namespace {

// What the model shows of itself, to tell that a refused SetN changed nothing.
struct Snapshot {
    std::int32_t n;
    double h;
    std::vector<double> cur, prev;
    // Doubles are compared exactly, without a tolerance, since a refused change must leave the
    // very same values. The vectors must agree in length too.
    bool operator==(const Snapshot&) const = default;
};

class ExperimentTest : public ModelTest {
protected:
    Snapshot Snap() const { return {model.n(), model.h(), Cur(), Prev()}; }
};

TEST_F(ExperimentTest, NewExperimentHoldsTheDefaultProblem)
{
    EXPECT_EQ(model.aa(), 1);
    EXPECT_EQ(model.b(), 1);
    EXPECT_EQ(model.L(), 10);
    EXPECT_EQ(model.n(), 50);
    EXPECT_EQ(model.T(), 0.1);
    EXPECT_EQ(model.m(), 30);
    EXPECT_EQ(model.k0(), 0.6);
    EXPECT_EQ(model.kL(), 0.6);
    EXPECT_EQ(model.h0(), 0.6);
    EXPECT_EQ(model.hL(), 0.6);
    // The steps are derived: 10 / 50 gives h = 0.2 and 0.1 / 30 gives dt. Fifty intervals have 51
    // nodes, hence the count below.
    EXPECT_EQ(model.h(), 0.2);
    EXPECT_EQ(model.dt(), 0.1 / 30);
    EXPECT_EQ(model.typeLeft(), 0);
    EXPECT_EQ(model.typeRight(), 0);
    EXPECT_EQ(model.t(), 0);
    EXPECT_EQ(model.message(), "");
    EXPECT_EQ(model.GetCount(), 51);

    for (SlotId id : {SlotId::f, SlotId::mu, SlotId::nu, SlotId::Q0, SlotId::QL})
        EXPECT_EQ(model.Slot(id).text(), "0,6");
    EXPECT_EQ(model.Slot(SlotId::fi).text(), "0,3 * sin ( 3,14 * x / l ) + 0,1 * x + 0,1");
    // The defaults have no parameter: the placeholder column is still free.
    EXPECT_EQ(params.ColCount(), 2);
    EXPECT_EQ(params.Cell(1, 0), "");
}

TEST_F(ExperimentTest, DefaultTextsFollowTheDecimalSeparator)
{
    SetDecimalSeparator('.');
    PlainParamTable table = NewTable();
    TExperiment dotted(table);
    // Switched back before the checks: the texts are made at construction with the separator of
    // that moment and keep their dots afterwards.
    SetDecimalSeparator(',');
    EXPECT_EQ(dotted.Slot(SlotId::f).text(), "0.6");
    EXPECT_EQ(dotted.Slot(SlotId::fi).text(), "0.3 * sin ( 3.14 * x / l ) + 0.1 * x + 0.1");
}

// Names a setter and its getter through member pointers, so one loop can run all properties
// through the same check.
struct RealSetterCase {
    const char* name;
    void (TExperiment::*set)(double);
    double (TExperiment::*get)() const;
    double value;
    double stored;
};

TEST_F(ExperimentTest, RealSettersMendOutOfRangeValues)
{
    // A negative value loses its sign, except for b, which may be negative. Zero is replaced only
    // where it is not allowed, by the default: 10 for L and 0.1 for T. Negative zero counts as
    // zero.
    const RealSetterCase cases[] = {
        {"aa negative", &TExperiment::SetAa, &TExperiment::aa, -4, 4},
        {"aa zero", &TExperiment::SetAa, &TExperiment::aa, 0, 0},
        {"b negative", &TExperiment::SetB, &TExperiment::b, -2, -2},
        {"b zero", &TExperiment::SetB, &TExperiment::b, 0, 0},
        {"L negative", &TExperiment::SetL, &TExperiment::L, -5, 5},
        {"L zero", &TExperiment::SetL, &TExperiment::L, 0, 10},
        {"L negative zero", &TExperiment::SetL, &TExperiment::L, -0.0, 10},
        {"T negative", &TExperiment::SetT, &TExperiment::T, -0.5, 0.5},
        {"T zero", &TExperiment::SetT, &TExperiment::T, 0, 0.1},
        {"dt negative", &TExperiment::SetDt, &TExperiment::dt, -0.01, 0.01},
        {"dt zero", &TExperiment::SetDt, &TExperiment::dt, 0, 0},
        {"k0 negative", &TExperiment::SetK0, &TExperiment::k0, -0.3, 0.3},
        {"kL negative", &TExperiment::SetKL, &TExperiment::kL, -0.4, 0.4},
        {"h0 negative", &TExperiment::SetH0, &TExperiment::h0, -0.5, 0.5},
        {"hL negative", &TExperiment::SetHL, &TExperiment::hL, -0.7, 0.7},
    };
    for (const auto& c : cases) {
        // A new model for each case, so no result depends on the setters called before it.
        PlainParamTable table = NewTable();
        TExperiment e(table);
        (e.*c.set)(c.value);
        EXPECT_EQ((e.*c.get)(), c.stored) << c.name;
    }
}

struct IntSetterCase {
    void (TExperiment::*set)(std::int32_t);
    std::int32_t (TExperiment::*get)() const;
    std::int32_t value;
    std::int32_t stored;
};

TEST_F(ExperimentTest, PartitionSettersMendOutOfRangeValues)
{
    // Zero becomes 1 and a negative count its absolute value. INT32_MIN has no positive
    // counterpart in 32 bits, so it becomes INT32_MAX; SetM shows this without allocating layers.
    const IntSetterCase cases[] = {
        {&TExperiment::SetN, &TExperiment::n, 0, 1},    {&TExperiment::SetN, &TExperiment::n, -20, 20},
        {&TExperiment::SetN, &TExperiment::n, 7, 7},    {&TExperiment::SetM, &TExperiment::m, 0, 1},
        {&TExperiment::SetM, &TExperiment::m, -12, 12}, {&TExperiment::SetM, &TExperiment::m, INT32_MIN, INT32_MAX},
    };
    for (const auto& c : cases) {
        PlainParamTable table = NewTable();
        TExperiment e(table);
        (e.*c.set)(c.value);
        EXPECT_EQ((e.*c.get)(), c.stored) << c.value;
    }
}

TEST_F(ExperimentTest, LengthAndPartitionRecomputeTheSpaceStepOnly)
{
    // Set by hand to a value that T / m would not give, so a setter of the space grid that
    // recomputed dt would be noticed at the end. Meanwhile h goes 5 / 50, 5 / 20, 10 / 20 and 10 /
    // 1.
    model.SetDt(0.05);
    model.SetL(-5);
    EXPECT_EQ(model.h(), 0.1);
    model.SetN(-20);
    EXPECT_EQ(model.h(), 0.25);
    EXPECT_EQ(model.GetCount(), 21);
    model.SetL(0);
    EXPECT_EQ(model.h(), 0.5);
    model.SetN(0);
    EXPECT_EQ(model.h(), 10);
    EXPECT_EQ(model.GetCount(), 2);
    EXPECT_EQ(model.dt(), 0.05);
}

TEST_F(ExperimentTest, TheLastOfTheTimeSettersDecidesTheStep)
{
    // Setting dt leaves T and m alone, so the three need not agree. The next SetT or SetM
    // overwrites it with T / m: after SetM(0) m is 1 and dt is 0.1, and T = 0.6 then gives 0.6.
    model.SetDt(0.01);
    EXPECT_EQ(model.T(), 0.1);
    EXPECT_EQ(model.m(), 30);
    model.SetT(0);
    EXPECT_EQ(model.dt(), 0.1 / 30);
    model.SetDt(0.02);
    EXPECT_EQ(model.dt(), 0.02);
    model.SetM(0);
    EXPECT_EQ(model.dt(), 0.1);
    model.SetT(-0.6);
    EXPECT_EQ(model.dt(), 0.6);
}

struct CoefficientCase {
    void (TExperiment::*set)(double);
    std::string_view message;
};

TEST_F(ExperimentTest, AZeroCoefficientIsStoredWithItsMessage)
{
    const CoefficientCase cases[] = {
        {&TExperiment::SetK0, "Коэффициент k0 не может иметь нулевое значение."},
        {&TExperiment::SetKL, "Коэффициент kL не может иметь нулевое значение."},
        {&TExperiment::SetH0, "Коэффициент h0 не может иметь нулевое значение."},
        {&TExperiment::SetHL, "Коэффициент hL не может иметь нулевое значение."},
    };
    // Negative zero has to be caught like plain zero. The message is not cleared by a good value,
    // so it tells of the last zero given, not of the present state.
    for (const auto& c : cases) {
        (model.*c.set)(-0.0);
        EXPECT_EQ(model.message(), c.message);
        // A valid value later leaves the message as it was.
        (model.*c.set)(0.3);
        EXPECT_EQ(model.message(), c.message);
    }
    // By now the message is that of hL, so this also shows that a new zero replaces an earlier
    // message.
    model.SetK0(0);
    EXPECT_EQ(model.k0(), 0);
    EXPECT_EQ(model.message(), cases[0].message);
}

TEST_F(ExperimentTest, KindsAreStoredAsGiven)
{
    model.SetTypeLeft(2);
    // No kind has the number 5, yet it is stored: this setter does no range check, unlike those
    // for the numbers.
    model.SetTypeRight(5);
    EXPECT_EQ(model.typeLeft(), 2);
    EXPECT_EQ(model.typeRight(), 5);
}

TEST_F(ExperimentTest, SettingTheSamePartitionKeepsTheLayers)
{
    InitLayers();
    const std::vector<double> before = Cur();
    // -50 is mended to 50, the present partition. The comparison has to follow the mending, or the
    // layers would be thrown away for nothing.
    model.SetN(-50);
    EXPECT_EQ(Cur(), before);
}

TEST_F(ExperimentTest, ANewPartitionMakesLayersOfItsSize)
{
    InitLayers();
    // Nodes 0 to 3 exist afterwards and start at zero in both layers; index 4 is past the end and
    // is answered with -1.
    model.SetN(3);
    EXPECT_EQ(model.GetCount(), 4);
    EXPECT_EQ(model.GetCur(3), 0);
    EXPECT_EQ(model.GetCur(4), -1);
    EXPECT_EQ(model.GetPrev(3), 0);
}

TEST_F(ExperimentTest, TheLeastPartitionDoesNotOverflow)
{
    InitLayers();
    int code = 0;
    // One step is computed first, so that the snapshot holds calculated layers and not just the
    // initial one.
    model.NextLayer(code);
    const Snapshot before = Snap();
    try {
        // Plain negation would overflow here. The partition becomes INT32_MAX, whose node count
        // 2147483648 needs 64 bits. Two layers of that many doubles take 32 GiB, so both success
        // and a clean refusal are accepted.
        model.SetN(INT32_MIN);
        // Only a machine with 32 GiB to spare gets here.
        EXPECT_EQ(model.n(), INT32_MAX);
        EXPECT_EQ(model.GetCount(), std::int64_t{INT32_MAX} + 1);
    } catch (const LayerAllocationError& e) {
        EXPECT_NE(std::string(e.what()).find("2147483647"), std::string::npos) << e.what();
        EXPECT_EQ(Snap(), before);
    }
}

TEST_F(ExperimentTest, LayersBeyondThePhysicalMemoryAreRefused)
{
    const std::uint64_t memory = static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGE_SIZE);
    // Two layers of n + 1 doubles just above the memory, or the greatest n.
    const std::uint64_t n = std::min<std::uint64_t>(memory / 16, INT32_MAX);
    if (2 * (n + 1) * sizeof(double) <= memory)
        GTEST_SKIP() << "the machine holds the layers of the greatest partition";
    InitLayers();
    const Snapshot before = Snap();
    EXPECT_THROW(model.SetN(static_cast<std::int32_t>(n)), LayerAllocationError);
    EXPECT_EQ(Snap(), before);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces these sanitizers by macros, Clang through __has_feature. The latter is tested in a
// nested condition, because a preprocessor without it could not parse the call.
#define TEPLO_ADDRESS_SPACE_RESERVED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TEPLO_ADDRESS_SPACE_RESERVED 1
#endif
#endif

std::uint64_t VirtualSize()
{
    // The first number in statm is the total virtual size in pages, the quantity that RLIMIT_AS
    // limits.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGE_SIZE));
}

// Exit status of a process that may address only a little more than it holds now:
// 0 when SetN(n) was refused and the model is as it was.
int RefusedWithinAddressLimit(TExperiment& model, std::int32_t n, const std::function<Snapshot()>& snap)
{
    const Snapshot before = snap();
    // 256 MiB beyond the present size leave room for the snapshots and the exception, but not for
    // the layers asked for.
    const rlim_t limit = VirtualSize() + (rlim_t{256} << 20);
    const rlimit space{limit, limit};
    // Lowers the hard limit as well, which an ordinary process cannot raise again, so this must
    // not run in the test process itself.
    if (setrlimit(RLIMIT_AS, &space) != 0)
        return 2;
    try {
        model.SetN(n);
    } catch (const LayerAllocationError&) {
        // The codes tell the failures apart: 1 for a changed model, 2 for a limit that could not
        // be set, 3 for a SetN that succeeded.
        return snap() == before ? 0 : 1;
    }
    return 3;
}

TEST_F(ExperimentTest, AFailedAllocationLeavesTheModelAsItWas)
{
#ifdef TEPLO_ADDRESS_SPACE_RESERVED
    GTEST_SKIP() << "the sanitizer's shadow memory rules out an address-space limit";
#endif
    // Initial layers give the child something to lose. EXPECT_EXIT runs its statement in a
    // separate process, which keeps the limit away from the other tests, and std::_Exit hands over
    // the status without running destructors or exit handlers.
    InitLayers();
    // 2 x 800 MB of layers: within the physical memory, beyond the address space allowed.
    EXPECT_EXIT(std::_Exit(RefusedWithinAddressLimit(model, 100'000'000, [this] { return Snap(); })),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace teplo::testing
