#pragma once
// The parameter table shared by an experiment's functions: two rows of texts
// (names, values); column 0 holds the headings; with no parameter, column 1 is an
// empty placeholder. The experiment window's grid is one implementation.

#include "engine/containers.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

inline constexpr std::string_view kParamHeading = "Параметр";
inline constexpr std::string_view kValueHeading = "Значение";
inline constexpr std::string_view kNewParamValue = "0,0";

class ParamTable {
public:
    virtual ~ParamTable() = default;
    virtual int ColCount() const = 0;
    virtual void SetColCount(int count) = 0;
    // Cells outside the table read as empty; writes outside it are ignored.
    virtual std::string Cell(int col, int row) const = 0;
    virtual void SetCell(int col, int row, const std::string& text) = 0;
    // Grows with every change of the table, so readers can keep what they read.
    virtual std::uint64_t Revision() const = 0;
};

class PlainParamTable final : public ParamTable {
public:
    PlainParamTable();
    int ColCount() const override;
    void SetColCount(int count) override;
    std::string Cell(int col, int row) const override;
    void SetCell(int col, int row, const std::string& text) override;
    std::uint64_t Revision() const override { return revision_; }

private:
    std::vector<std::array<std::string, 2>> cols_;
    std::uint64_t revision_ = 0;
};

// The state of a new table: the headings and one empty column.
void InitParamTable(ParamTable& table);

int ParamColumn(const ParamTable& table, std::string_view name);
int AddParams(const TMyQueue& postfix, ParamTable& table, const std::vector<std::string>& varNames);
bool CheckParamValues(ParamTable& table);
// Raises MissingParameterError for a parameter that has no column.
void SubstituteValues(const ParamTable& table, TMyQueue& work, const std::vector<std::string>& varNames,
                      const std::vector<std::string>& varValues);

}  // namespace teplo
