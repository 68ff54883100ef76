#include "statement/statement_filler.h"

#include <array>
#include <vector>

namespace teplo {
namespace {

using Field = std::string StatementValues::*;

// A line that gets a value: after its own text, or after a prefix in its place.
struct Place {
    int line;
    const char* prefix;  // null: the line keeps its own text before the value
    Field value;
};

constexpr std::array kProblemPlaces = {
    Place{5, nullptr, &StatementValues::L},   Place{6, nullptr, &StatementValues::aa},
    Place{7, nullptr, &StatementValues::b},   Place{8, nullptr, &StatementValues::f},
    Place{11, nullptr, &StatementValues::fi},
};

enum class End { Left, Right };

// The lines of one boundary condition: a heading the statement keeps, then the
// lines that carry its values.
struct BoundaryBlock {
    End end;
    int kind;
    int firstLine;
    int lastLine;
    std::vector<Place> places;
};

// In the order the blocks are filled.
const std::array<BoundaryBlock, 6>& BoundaryBlocks()
{
    static const std::array<BoundaryBlock, 6> blocks = {{
        {End::Left, 0, 14, 15, {{15, "mu=", &StatementValues::mu}}},
        {End::Right, 0, 16, 17, {{17, "nu=", &StatementValues::nu}}},
        {End::Left, 1, 18, 20, {{19, "Q0=", &StatementValues::Q0}, {20, "k0=", &StatementValues::k0}}},
        {End::Right, 1, 21, 23, {{22, "QL=", &StatementValues::QL}, {23, "kL=", &StatementValues::kL}}},
        {End::Left, 2, 24, 26, {{25, "Q0=", &StatementValues::Q0}, {26, "h0=", &StatementValues::h0}}},
        {End::Right, 2, 27, 29, {{28, "QL=", &StatementValues::QL}, {29, "hL=", &StatementValues::hL}}},
    }};
    return blocks;
}

int KindAt(End end, const StatementValues& values) { return end == End::Left ? values.leftKind : values.rightKind; }

void Replace(StatementLines& lines, int line, const std::string& text)
{
    if (line < lines.LineCount())
        lines.ReplaceLine(line, text);
}

void Fill(StatementLines& lines, const Place& place, const StatementValues& values)
{
    if (place.line >= lines.LineCount())
        return;
    const std::string head = place.prefix ? place.prefix : lines.LineText(place.line);
    lines.ReplaceLine(place.line, head + values.*place.value);
}

// The lines of the blocks of the same end that were not chosen, in increasing order.
void AddBlanks(std::vector<int>& blanks, const BoundaryBlock& chosen)
{
    for (const BoundaryBlock& block : BoundaryBlocks())
        if (block.end == chosen.end && block.kind != chosen.kind)
            for (int line = block.firstLine; line <= block.lastLine; ++line)
                blanks.push_back(line);
}

}  // namespace

void FillStatement(StatementLines& lines, const StatementValues& values)
{
    for (const Place& place : kProblemPlaces)
        Fill(lines, place, values);
    std::vector<int> blanks;
    for (const BoundaryBlock& block : BoundaryBlocks()) {
        if (KindAt(block.end, values) != block.kind)
            continue;
        for (const Place& place : block.places)
            Fill(lines, place, values);
        AddBlanks(blanks, block);
    }
    for (int line : blanks)
        Replace(lines, line, kBlankedLine);
    if (!values.scheme.empty())
        Replace(lines, kSchemeLine, values.scheme);
}

}  // namespace teplo
