#include "engine/containers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace teplo {
namespace {

// The primary template is only declared, so a type added to StackTypes without its own
// specialization does not compile. Zero is what an empty stack of the type must return; for texts
// it is "0".
template <class T>
struct StackElements;
template <>
struct StackElements<int> {
    static std::vector<int> Values() { return {1, 2, 3}; }
    static int Zero() { return 0; }
};
template <>
struct StackElements<double> {
    static std::vector<double> Values() { return {0.5, -2.25, 1e300}; }
    static double Zero() { return 0.0; }
};
template <>
struct StackElements<std::string> {
    static std::vector<std::string> Values() { return {"(", "sin", "x"}; }
    static std::string Zero() { return "0"; }
};

template <class T>
class StackTest : public ::testing::Test {
};
using StackTypes = ::testing::Types<int, double, std::string>;
TYPED_TEST_SUITE(StackTest, StackTypes);

TYPED_TEST(StackTest, PopsInReverseOrderOfPushes)
{
    const auto values = StackElements<TypeParam>::Values();
    TMyStack<TypeParam> stack;
    for (const auto& v : values)
        stack.Push(v);
    // Top must leave the element in place: the first Pop below still expects the same value.
    EXPECT_EQ(stack.Top(), values.back());
    for (auto it = values.rbegin(); it != values.rend(); ++it)
        EXPECT_EQ(stack.Pop(), *it);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.TakeError(), 0);
}

TYPED_TEST(StackTest, EmptyStackYieldsZeroAndMarks101UntilTaken)
{
    TMyStack<TypeParam> stack;
    EXPECT_EQ(stack.Pop(), StackElements<TypeParam>::Zero());
    EXPECT_EQ(stack.TakeError(), kEmptyContainerError);
    EXPECT_EQ(stack.TakeError(), 0);

    // Top marks an empty stack just as Pop does. The literal 101 pins the value of
    // kEmptyContainerError.
    EXPECT_EQ(stack.Top(), StackElements<TypeParam>::Zero());
    EXPECT_EQ(stack.TakeError(), 101);

    // The mark stays through later successful operations until it is taken.
    stack.Pop();
    stack.Push(StackElements<TypeParam>::Values().front());
    EXPECT_EQ(stack.Pop(), StackElements<TypeParam>::Values().front());
    EXPECT_EQ(stack.TakeError(), 101);
}

std::vector<std::string> Contents(const TMyQueue& queue) { return {queue.begin(), queue.end()}; }

TEST(QueueTest, GetsInOrderOfPuts)
{
    TMyQueue queue;
    for (const char* s : {"2", "x", "*"})
        queue.Put(s);
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(Contents(queue), (std::vector<std::string>{"2", "x", "*"}));
    EXPECT_EQ(queue.Get(), "2");
    EXPECT_EQ(queue.Get(), "x");
    EXPECT_EQ(queue.Count(), 1);
    EXPECT_EQ(queue.Get(), "*");
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.TakeError(), 0);
}

TEST(QueueTest, EmptyQueueYieldsZeroTextAndMarks101)
{
    TMyQueue queue;
    EXPECT_EQ(queue.Get(), "0");
    EXPECT_EQ(queue.TakeError(), kEmptyContainerError);
    EXPECT_EQ(queue.TakeError(), 0);
    EXPECT_EQ(queue.Count(), 0);
}

TEST(QueueTest, EmptiedQueueTakesNewTextsAtBothEnds)
{
    // After the last Get the end of the queue must be forgotten too.
    TMyQueue queue;
    queue.Put("a");
    queue.Get();
    queue.Put("b");
    queue.Put("c");
    EXPECT_EQ(Contents(queue), (std::vector<std::string>{"b", "c"}));
}

TEST(QueueTest, RotationRestoresTheOrder)
{
    TMyQueue queue;
    for (const char* s : {"1", "2", "+"})
        queue.Put(s);
    // The count is read once, before the loop. Each Get is paired with a Put, so the queue never
    // becomes empty and could not serve as the stop condition. The order goes 1 2 +, then 2 + 1,
    // then + 1 2, then 1 2 + again.
    for (int k = queue.Count(); k > 0; --k)
        queue.Put(queue.Get());
    EXPECT_EQ(Contents(queue), (std::vector<std::string>{"1", "2", "+"}));
}

TEST(QueueTest, CopiesAreIndependentAndMovesLeaveNothingBehind)
{
    TMyQueue original;
    original.Put("x");
    original.Put("sin");

    // The copy is changed at its front and at its back, and either change would show in the
    // original if the two shared storage.
    TMyQueue copy = original;
    copy.Get();
    copy.Put("y");
    EXPECT_EQ(Contents(original), (std::vector<std::string>{"x", "sin"}));
    EXPECT_EQ(Contents(copy), (std::vector<std::string>{"sin", "y"}));

    TMyQueue moved = std::move(copy);
    EXPECT_EQ(Contents(moved), (std::vector<std::string>{"sin", "y"}));

    // Assigns over a queue that still holds sin and y; they must be replaced, not kept in front of
    // the new texts.
    moved = original;
    moved.Put("z");
    EXPECT_EQ(Contents(moved), (std::vector<std::string>{"x", "sin", "z"}));
    EXPECT_EQ(original.Count(), 2);

    moved.Clear();
    EXPECT_TRUE(moved.IsEmpty());
    moved.Put("w");
    EXPECT_EQ(Contents(moved), (std::vector<std::string>{"w"}));
}

}  // namespace
}  // namespace teplo
