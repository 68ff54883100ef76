#pragma once
// Experiment files written by the tests: seven sections with small values, changed where a case needs it.

#include <functional>
#include <random>
#include <string>

namespace teplo::test {

// A rod of length 1, both ends at 0, a sine profile and a step that converges.
struct FileText {
    std::string common = "aa=1\r\nb=0\r\nL=1\r\nf(x,t)=0\r\n";
    std::string begin = "u(x,0)=sin(3,14*x/l)\r\n";
    std::string left = "type=0\r\nmu(t)=0\r\n";
    std::string right = "type=0\r\nnu(t)=0\r\n";
    std::string calculate = "n=10\r\ndt=0,001\r\n";
    std::string extra;

    std::string Bytes() const
    {
        return "[Common]\r\n" + common + "[Begin]\r\n" + begin + "[GranicaLeft]\r\n" + left + "[GranicaRight]\r\n" +
               right + "[Calculate]\r\n" + calculate + extra;
    }
};

inline FileText With(std::function<void(FileText&)> change)
{
    FileText file;
    change(file);
    return file;
}

inline std::string RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

}  // namespace teplo::test
