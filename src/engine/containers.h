#pragma once
// The engine's two containers. Taking from an empty one is not a failure: it marks
// the container's error with 101 and yields the zero value of its element type.

#include <deque>
#include <string>
#include <vector>

namespace teplo {

inline constexpr int kEmptyContainerError = 101;

template <class T> T ContainerZero() { return T{}; }
template <> inline std::string ContainerZero<std::string>() { return "0"; }

template <class T>
class TMyStack {
public:
    void Push(T value) { items_.push_back(std::move(value)); }

    T Pop()
    {
        if (items_.empty()) {
            error_ = kEmptyContainerError;
            return ContainerZero<T>();
        }
        T value = std::move(items_.back());
        items_.pop_back();
        return value;
    }

    T Top()
    {
        if (items_.empty()) {
            error_ = kEmptyContainerError;
            return ContainerZero<T>();
        }
        return items_.back();
    }

    bool IsEmpty() const { return items_.empty(); }
    int Count() const { return static_cast<int>(items_.size()); }

    int TakeError()
    {
        int e = error_;
        error_ = 0;
        return e;
    }

private:
    std::vector<T> items_;
    int error_ = 0;
};

class TMyQueue {
public:
    using const_iterator = std::deque<std::string>::const_iterator;

    void Put(std::string text) { items_.push_back(std::move(text)); }

    std::string Get()
    {
        if (items_.empty()) {
            error_ = kEmptyContainerError;
            return ContainerZero<std::string>();
        }
        std::string text = std::move(items_.front());
        items_.pop_front();
        return text;
    }

    bool IsEmpty() const { return items_.empty(); }
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }

    int TakeError()
    {
        int e = error_;
        error_ = 0;
        return e;
    }

    // Looking through a queue without consuming it.
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    std::deque<std::string> items_;
    int error_ = 0;
};

} // namespace teplo
