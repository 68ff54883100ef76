#include "windows/experiment_window/param_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace teplo {
namespace {

constexpr int kRowHeight = 16;
constexpr int kColWidth = 64;

bool IsEnter(const QKeyEvent& event) { return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter; }

// Enter takes the edited text into the cell at once (not later, as the standard delegate
// does), so the grid checks the text just typed.
class EnterDelegate final : public QStyledItemDelegate {
public:
    explicit EnterDelegate(ParamGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (!editor || event->type() != QEvent::KeyPress || !IsEnter(static_cast<QKeyEvent&>(*event)))
            return QStyledItemDelegate::eventFilter(object, event);
        // The commit comes first, while the editor still holds the text, so the callback below
        // already finds it in the table.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
        if (grid_.onEnter)
            grid_.onEnter();
        // The key ends here; passed on, it would reach the standard delegate's own handling of
        // Enter.
        return true;
    }

private:
    ParamGrid& grid_;
};

}  // namespace

ParamGrid::ParamGrid(QWidget* parent) : QTableWidget(2, 0, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The minimum is lowered too, since a style's own minimum may be larger than this row height.
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setDefaultSectionSize(kColWidth);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new EnterDelegate(*this));
    // Every change of a cell, the user's included, is a new revision of the table.
    connect(this, &QTableWidget::itemChanged, this, [this] { ++revision_; });
}

int ParamGrid::ColCount() const { return columnCount(); }

void ParamGrid::SetColCount(int count)
{
    const int old = columnCount();
    setColumnCount(std::max(count, 0));
    // Only columns from the old count on get new items, so the others keep their text: going from
    // 3 to 5 fills columns 3 and 4, while going from 5 to 3 fills none.
    MakeCells(old);
    ++revision_;
}

std::string ParamGrid::Cell(int col, int row) const
{
    if (!Inside(col, row))
        return {};
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text().toStdString() : std::string();
}

void ParamGrid::SetCell(int col, int row, const std::string& text)
{
    if (!Inside(col, row))
        return;
    // A changed text also raises the revision through itemChanged, so one call may add two.
    // Compare revisions for being different, not for how far apart they are.
    item(row, col)->setText(QString::fromStdString(text));
    ++revision_;
}

bool ParamGrid::Inside(int col, int row) const
{
    return col >= 0 && col < columnCount() && row >= 0 && row < rowCount();
}

void ParamGrid::MakeCells(int firstCol)
{
    if (firstCol == 0 && columnCount() > 0)
        horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);  // the headings
    const QBrush fixed = palette().button();
    for (int col = firstCol; col < columnCount(); ++col) {
        for (int row = 0; row < rowCount(); ++row) {
            auto* cell = new QTableWidgetItem;
            if (col == 0 || row == 0) {
                cell->setFlags(Qt::ItemIsEnabled);
                cell->setBackground(fixed);
            } else {
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            }
            setItem(row, col, cell);
        }
    }
}

void ParamGrid::keyPressEvent(QKeyEvent* event)
{
    // Without a callback, Enter keeps the table widget's usual handling.
    if (IsEnter(*event) && onEnter) {
        onEnter();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

int SelectedColumn(const QTableWidget& grid)
{
    // With several ranges the first one decides.
    const QList<QTableWidgetSelectionRange> ranges = grid.selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.front().leftColumn();
}

}  // namespace teplo
