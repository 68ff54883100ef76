#include "runner/runner_csv.h"

#include "engine/numbers.h"
#include "experiment/experiment.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string_view>

namespace teplo {
namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// Small layers wait for others to share a write, up to this much.
constexpr std::size_t kBatchSize = std::size_t{64} << 10;
constexpr std::size_t kIntegerSize = 24;
// Two integers, five doubles, seven separators.
constexpr std::size_t kRowSize = 2 * kIntegerSize + 5 * kShortestFormSize + 7;

char* WriteInteger(char* out, long long value)
{
    return std::to_chars(out, out + kIntegerSize, value).ptr;
}

char* WriteReal(char* out, double value)
{
    return WriteShortest(out, value, '.');
}

}  // namespace

LayerCsv::LayerCsv(std::ostream& out, bool exact) : out_(out), exact_(exact), buffer_(kBufferSize) {}

bool LayerCsv::Header()
{
    const std::string_view header = exact_ ? "step,t,i,x,u,U,err\n" : "step,t,i,x,u\n";
    std::memcpy(buffer_.data() + used_, header.data(), header.size());
    used_ += header.size();
    return Flush();
}

bool LayerCsv::Layer(long long step, const TExperiment& experiment, std::span<const double> exactValues)
{
    // The row's start, step and t, is the same for every node of the layer.
    char head[kIntegerSize + kShortestFormSize + 2];
    char* headEnd = WriteInteger(head, step);
    *headEnd++ = ',';
    headEnd = WriteReal(headEnd, experiment.t());
    *headEnd++ = ',';
    const std::size_t headSize = static_cast<std::size_t>(headEnd - head);

    const double h = experiment.h();
    const std::int64_t count = experiment.GetCount();
    // A layer that would not fit behind the waiting ones goes out after them.
    if (used_ > 0 && static_cast<std::uint64_t>(count) * kRowSize > buffer_.size() - used_ && !Flush())
        return false;
    char* const limit = buffer_.data() + buffer_.size() - kRowSize;
    char* p = buffer_.data() + used_;
    for (std::int32_t i = 0; i < count; ++i) {
        if (p > limit) {
            used_ = static_cast<std::size_t>(p - buffer_.data());
            if (!Flush())
                return false;
            p = buffer_.data();
        }
        std::memcpy(p, head, headSize);
        p = WriteInteger(p + headSize, i);
        *p++ = ',';
        p = WriteReal(p, i * h);
        *p++ = ',';
        p = WriteReal(p, experiment.GetCur(i));
        if (exact_) {
            *p++ = ',';
            const std::size_t node = static_cast<std::size_t>(i);
            if (node < exactValues.size() && !std::isnan(exactValues[node])) {
                p = WriteReal(p, exactValues[node]);
                *p++ = ',';
                p = WriteReal(p, experiment.GetCur(i) - exactValues[node]);
            } else {
                *p++ = ',';
            }
        }
        *p++ = '\n';
    }
    used_ = static_cast<std::size_t>(p - buffer_.data());
    return used_ < kBatchSize || Flush();
}

bool LayerCsv::Finish()
{
    return used_ == 0 || Flush();
}

bool LayerCsv::Flush()
{
    out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
    return static_cast<bool>(out_);
}

}  // namespace teplo
