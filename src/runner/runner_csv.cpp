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
// Two integers, five doubles, seven separators; two doubles and separators more a scheme compared.
constexpr std::size_t kRowSize = 2 * kIntegerSize + 5 * kShortestFormSize + 7;
constexpr std::size_t kComparedSize = 2 * kShortestFormSize + 2;

char* WriteInteger(char* out, long long value) { return std::to_chars(out, out + kIntegerSize, value).ptr; }

char* WriteReal(char* out, double value) { return WriteShortest(out, value, '.'); }

}  // namespace

LayerCsv::LayerCsv(std::ostream& out, bool exact, std::vector<std::string> compared)
    : out_(out), exact_(exact), compared_(std::move(compared)), rowSize_(kRowSize + compared_.size() * kComparedSize),
      buffer_(kBufferSize)
{
}

bool LayerCsv::Header()
{
    std::string header = exact_ ? "step,t,i,x,u,U,err" : "step,t,i,x,u";
    for (const std::string& name : compared_)
        header += ",u@" + name + (exact_ ? ",err@" + name : std::string());
    header += '\n';
    // In one write, straight: the names compared are as long as they were typed.
    if (used_ > 0 && !Flush())
        return false;
    out_.write(header.data(), static_cast<std::streamsize>(header.size()));
    return static_cast<bool>(out_);
}

bool LayerCsv::Layer(long long step, const TExperiment& experiment, std::span<const double> exactValues,
                     std::span<const TExperiment* const> compared)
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
    if (used_ > 0 && static_cast<std::uint64_t>(count) * rowSize_ > buffer_.size() - used_ && !Flush())
        return false;
    char* const limit = buffer_.data() + buffer_.size() - rowSize_;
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
        for (const TExperiment* other : compared) {
            *p++ = ',';
            const double u = other->GetCur(i);
            p = WriteReal(p, u);
            if (exact_) {
                *p++ = ',';
                if (static_cast<std::size_t>(i) < exactValues.size())
                    p = WriteReal(p, u - exactValues[static_cast<std::size_t>(i)]);
            }
        }
        *p++ = '\n';
    }
    used_ = static_cast<std::size_t>(p - buffer_.data());
    return used_ < kBatchSize || Flush();
}

bool LayerCsv::Finish() { return used_ == 0 || Flush(); }

bool LayerCsv::Flush()
{
    out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
    // Emptied even after a failed write, so those rows are not tried again.
    used_ = 0;
    return static_cast<bool>(out_);
}

}  // namespace teplo
