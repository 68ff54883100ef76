#include "runner/program_streams.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>

namespace teplo {
namespace {

// A newline is let through because xsputn looks for it to end a line; a tab is escaped.
bool IsControl(unsigned char c) { return (c < 0x20 && c != '\n') || c == 0x7F; }

void AppendEscaped(std::string& line, char c)
{
    constexpr char kDigits[] = "0123456789abcdef";
    // Unsigned, so that the bytes of UTF-8 text, 0x80 and above, are not negative and pass
    // unchanged. An escape byte 0x1B gives the digits 1 and b: \x1b.
    const auto byte = static_cast<unsigned char>(c);
    if (!IsControl(byte)) {
        line += c;
        return;
    }
    line += "\\x";
    line += kDigits[byte >> 4];
    line += kDigits[byte & 0xF];
}

}  // namespace

DescriptorBuffer::~DescriptorBuffer() { sync(); }

// A signal may interrupt a write after some of it: the rest follows, so that what was begun
// is finished.
bool DescriptorBuffer::WriteAll(const char* text, std::size_t size)
{
    while (size > 0 && !failed_) {
        const ssize_t written = ::write(descriptor_, text, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            failed_ = true;
            break;
        }
        text += written;
        size -= static_cast<std::size_t>(written);
    }
    return !failed_;
}

std::streamsize DescriptorBuffer::xsputn(const char* text, std::streamsize size)
{
    if (kind_ == Kind::Data)
        return WriteAll(text, static_cast<std::size_t>(size)) ? size : 0;
    for (std::streamsize k = 0; k < size; ++k)
        AppendEscaped(line_, text[k]);
    // Several whole lines go out together: of "a\nb\nc" the first four characters are written and
    // "c" is kept.
    const std::size_t end = line_.rfind('\n');
    if (end != std::string::npos) {
        const bool written = WriteAll(line_.data(), end + 1);
        line_.erase(0, end + 1);
        if (!written)
            return 0;
    }
    return size;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c)
{
    // No put area is ever set, so single characters come here too and take the same path as
    // strings.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

int DescriptorBuffer::sync()
{
    const bool written = WriteAll(line_.data(), line_.size());
    line_.clear();
    return written ? 0 : -1;
}

ProgramStreams::ProgramStreams()
    : out_(STDOUT_FILENO, DescriptorBuffer::Kind::Data), err_(STDERR_FILENO, DescriptorBuffer::Kind::Lines),
      oldOut_(std::cout.rdbuf(&out_)), oldErr_(std::cerr.rdbuf(&err_))
{
    // A flush after every insertion would write a line in pieces.
    std::cerr.unsetf(std::ios::unitbuf);
}

ProgramStreams::~ProgramStreams()
{
    // Flushed while err_ is still installed, so that an unfinished line goes out before the old
    // buffers return.
    std::cerr.flush();
    std::cerr.setf(std::ios::unitbuf);
    std::cout.rdbuf(oldOut_);
    std::cerr.rdbuf(oldErr_);
}

}  // namespace teplo
