#include "engine/param_table.h"

#include "engine/errors.h"
#include "engine/expression_text.h"

#include <algorithm>
#include <unordered_map>

namespace teplo {

PlainParamTable::PlainParamTable() : cols_(2) {}

int PlainParamTable::ColCount() const { return static_cast<int>(cols_.size()); }

void PlainParamTable::SetColCount(int count)
{
    cols_.resize(static_cast<std::size_t>(std::max(count, 0)));
    ++revision_;
}

std::string PlainParamTable::Cell(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row > 1)
        return {};
    return cols_[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

void PlainParamTable::SetCell(int col, int row, const std::string& text)
{
    if (col < 0 || col >= ColCount() || row < 0 || row > 1)
        return;
    cols_[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] = text;
    ++revision_;
}

void InitParamTable(ParamTable& table)
{
    table.SetColCount(2);
    table.SetCell(0, 0, std::string(kParamHeading));
    table.SetCell(0, 1, std::string(kValueHeading));
    table.SetCell(1, 0, {});
    table.SetCell(1, 1, {});
}

int ParamColumn(const ParamTable& table, std::string_view name)
{
    const int count = table.ColCount();
    for (int c = 0; c < count; ++c)
        if (table.Cell(c, 0) == name)
            return c;
    return -1;
}

namespace {

// Only a table of exactly the heading column and one unnamed column holds no
// parameter. An unnamed column among named ones (a file line that could not be
// read) is kept, so that a new parameter never takes the place of the last one.
bool HasPlaceholderOnly(const ParamTable& table) { return table.ColCount() <= 2 && table.Cell(1, 0).empty(); }

bool IsValidValue(const std::string& value)
{
    // A lone sign or separator is no value, though it passes the number test.
    const bool hasDigit = value.find_first_of("0123456789") != std::string::npos;
    return hasDigit && !IsNotNumber(value);
}

// Finds columns as ParamColumn does. Searching the table for every name of a long
// expression is quadratic, so after a few searches the names are read once into an index.
class ColumnFinder {
public:
    explicit ColumnFinder(const ParamTable& table) : table_(table) {}

    int Find(const std::string& name)
    {
        if (!indexed_ && ++searches_ > kSearchesBeforeIndex)
            BuildIndex();
        if (!indexed_)
            return ParamColumn(table_, name);
        const auto it = index_.find(name);
        return it == index_.end() ? -1 : it->second;
    }

    // A name just written into the table by the caller.
    void Added(const std::string& name, int column)
    {
        if (indexed_)
            index_.emplace(name, column);
    }

private:
    static constexpr int kSearchesBeforeIndex = 8;

    void BuildIndex()
    {
        const int count = table_.ColCount();
        index_.reserve(static_cast<std::size_t>(count));
        for (int c = 0; c < count; ++c)
            index_.emplace(table_.Cell(c, 0), c);  // the first column of a name stays
        indexed_ = true;
    }

    const ParamTable& table_;
    int searches_ = 0;
    bool indexed_ = false;
    std::unordered_map<std::string, int> index_;
};

}  // namespace

int AddParams(const TMyQueue& postfix, ParamTable& table, const std::vector<std::string>& varNames)
{
    int used = std::max(table.ColCount(), 2);
    if (HasPlaceholderOnly(table))
        --used;
    ColumnFinder columns(table);
    for (const std::string& t : postfix) {
        if (IndexInList(t, varNames) >= 0 || TokenKind(t) != kOperand || !IsNotNumber(t))
            continue;
        if (columns.Find(t) >= 0)
            continue;
        table.SetColCount(used + 1);
        table.SetCell(used, 0, t);
        table.SetCell(used, 1, std::string(kNewParamValue));
        columns.Added(t, used);
        ++used;
    }
    return used;
}

bool CheckParamValues(ParamTable& table)
{
    bool valid = true;
    const int count = table.ColCount();
    for (int c = 1; c < count; ++c) {
        std::string value = table.Cell(c, 1);
        if (value.find('.') != std::string::npos) {
            std::replace(value.begin(), value.end(), '.', ',');
            table.SetCell(c, 1, value);
        }
        if (!IsValidValue(value))
            valid = false;
    }
    return valid;
}

void SubstituteValues(const ParamTable& table, TMyQueue& work, const std::vector<std::string>& varNames,
                      const std::vector<std::string>& varValues)
{
    ColumnFinder columns(table);
    const int count = work.Count();
    for (int k = 0; k < count; ++k) {
        std::string t = work.Get();
        const int v = IndexInList(t, varNames);
        if (v >= 0) {
            if (static_cast<std::size_t>(v) >= varValues.size())
                throw MissingParameterError("Переменная " + QuotedInMessage(t) + " не получила значения.");
            work.Put(varValues[static_cast<std::size_t>(v)]);
        } else if (TokenKind(t) == kOperand && IsNotNumber(t)) {
            const int col = columns.Find(t);
            if (col < 0)
                throw MissingParameterError("Параметр " + QuotedInMessage(t) + " отсутствует в таблице параметров.");
            work.Put(table.Cell(col, 1));
        } else {
            work.Put(std::move(t));
        }
    }
}

}  // namespace teplo
