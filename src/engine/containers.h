#pragma once
// The engine's two containers, singly linked. Taking from an empty one is not a
// failure: it marks the container's error with 101 and yields the zero value of its
// element type.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

namespace teplo {

inline constexpr int kEmptyContainerError = 101;

template <class T>
T ContainerZero()
{
    return T{};
}
template <>
inline std::string ContainerZero<std::string>()
{
    return "0";
}

template <class T>
struct TStackZveno {
    T value;
    TStackZveno* next;
};

template <class T>
class TMyStack {
public:
    TMyStack() = default;
    // The nodes are held by raw pointer, so a member-wise copy would have two stacks delete the
    // same nodes.
    TMyStack(const TMyStack&) = delete;
    TMyStack& operator=(const TMyStack&) = delete;
    ~TMyStack()
    {
        while (!IsEmpty())
            Pop();
    }

    void Push(T value)
    {
        top = new TStackZveno<T>{std::move(value), top};
        ++count;
    }

    // A successful Pop leaves an earlier error in place: with one value on the stack, two Pops
    // give that value, then zero with the error set.
    T Pop()
    {
        if (top == nullptr) {
            error = kEmptyContainerError;
            return ContainerZero<T>();
        }
        TStackZveno<T>* node = top;
        T value = std::move(node->value);
        top = node->next;
        delete node;
        --count;
        return value;
    }

    T Top()
    {
        if (top == nullptr) {
            error = kEmptyContainerError;
            return ContainerZero<T>();
        }
        return top->value;
    }

    bool IsEmpty() const { return count == 0; }

    int TakeError()
    {
        const int e = error;
        error = 0;
        return e;
    }

private:
    int count = 0;
    TStackZveno<T>* top = nullptr;
    std::uint8_t error = 0;
};

struct TQueueZveno {
    std::string value;
    TQueueZveno* next;
};

class TMyQueue {
public:
    // Looking through a queue without consuming it, first to last.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;

        // A null node is the end position, which is why end() is default-constructed; advancing or
        // dereferencing it is not allowed.
        const_iterator() = default;
        explicit const_iterator(const TQueueZveno* node) : node_(node) {}
        reference operator*() const { return node_->value; }
        pointer operator->() const { return &node_->value; }
        const_iterator& operator++()
        {
            node_ = node_->next;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            node_ = node_->next;
            return before;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        const TQueueZveno* node_ = nullptr;
    };

    TMyQueue() = default;
    TMyQueue(const TMyQueue& other)
    {
        for (const std::string& text : other)
            Put(text);
        error = other.error;
    }
    // Swapping with the freshly initialised members leaves the source empty, without error and
    // usable.
    TMyQueue(TMyQueue&& other) noexcept { Swap(other); }
    // The parameter is already a copy or a moved-from value, so the swap hands it the old nodes,
    // which its destructor frees; self-assignment needs no test.
    TMyQueue& operator=(TMyQueue other) noexcept
    {
        Swap(other);
        return *this;
    }
    ~TMyQueue() { Clear(); }

    void Put(std::string text)
    {
        auto* node = new TQueueZveno{std::move(text), nullptr};
        if (last == nullptr)
            first = node;
        else
            last->next = node;
        last = node;
        ++count;
    }

    std::string Get()
    {
        if (first == nullptr) {
            error = kEmptyContainerError;
            return ContainerZero<std::string>();
        }
        TQueueZveno* node = first;
        std::string text = std::move(node->value);
        first = node->next;
        // Without this reset, the next Put would link its node through the one deleted below.
        if (first == nullptr)
            last = nullptr;
        delete node;
        --count;
        return text;
    }

    bool IsEmpty() const { return count == 0; }
    int Count() const { return count; }

    // Stops on the count, so it raises no error itself, and one already set stays.
    void Clear()
    {
        while (!IsEmpty())
            Get();
    }

    int TakeError()
    {
        const int e = error;
        error = 0;
        return e;
    }

    const_iterator begin() const { return const_iterator(first); }
    const_iterator end() const { return const_iterator(); }

private:
    void Swap(TMyQueue& other) noexcept
    {
        std::swap(count, other.count);
        std::swap(first, other.first);
        std::swap(last, other.last);
        std::swap(error, other.error);
    }

    int count = 0;
    TQueueZveno* first = nullptr;
    TQueueZveno* last = nullptr;
    std::uint8_t error = 0;
};

}  // namespace teplo
