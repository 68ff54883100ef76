#pragma once
// The two outputs of teplo-run's programs, written straight to their descriptors instead of
// through the C library's buffer, which cuts what it is given into pieces of its own size: the
// CSV goes out in the writes the runner makes of whole rows, stderr a whole line at a time, so
// that parallel runs do not mix their lines, its control characters shown as \xNN.

#include <streambuf>
#include <string>

namespace teplo {

class DescriptorBuffer final : public std::streambuf {
public:
    enum class Kind { Data, Lines };
    DescriptorBuffer(int descriptor, Kind kind) : descriptor_(descriptor), kind_(kind) {}
    ~DescriptorBuffer() override;

protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override;
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool WriteAll(const char* text, std::size_t size);

    int descriptor_;
    Kind kind_;
    std::string line_;  // of Lines, until its end
    bool failed_ = false;
};

// std::cout and std::cerr on the two descriptors for as long as the object lives.
class ProgramStreams {
public:
    ProgramStreams();
    ~ProgramStreams();
    ProgramStreams(const ProgramStreams&) = delete;
    ProgramStreams& operator=(const ProgramStreams&) = delete;

private:
    DescriptorBuffer out_, err_;
    std::streambuf* oldOut_;
    std::streambuf* oldErr_;
};

}  // namespace teplo
