#pragma once
// GridParam: the experiment's parameter table shown and edited as a two-row grid. Row 0 holds
// the names, row 1 the values; column 0 and row 0 are fixed headings, so the user edits exactly
// the value cells.

#include "engine/param_table.h"

#include <QTableWidget>

#include <cstdint>
#include <functional>

namespace teplo {

class ParamGrid final : public QTableWidget, public ParamTable {
    Q_OBJECT

public:
    explicit ParamGrid(QWidget* parent = nullptr);

    int ColCount() const override;
    void SetColCount(int count) override;
    std::string Cell(int col, int row) const override;
    void SetCell(int col, int row, const std::string& text) override;
    std::uint64_t Revision() const override { return revision_; }

    // Run for Enter, in a cell being edited (after its text was taken) or on the grid itself.
    std::function<void()> onEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Inside(int col, int row) const;
    void MakeCells(int firstCol);

    std::uint64_t revision_ = 0;
};

// The column of the grid's selection (its left edge), -1 when nothing is selected.
int SelectedColumn(const QTableWidget& grid);

}  // namespace teplo
