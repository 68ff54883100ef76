#include "windows/experiment_window/layer_system_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace teplo {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

LayerSystemWindow::LayerSystemWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LayerSystemWindow"));
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("SystemHeading"));
    heading_->setWordWrap(true);
    heading_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rows_ = new QTableWidget(this);
    rows_->setObjectName(QStringLiteral("SystemTable"));
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->verticalHeader()->hide();
    rows_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    auto* copy = new QPushButton(QStringLiteral("Копировать"), this);
    copy->setObjectName(QStringLiteral("BtnCopySystem"));
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("BtnCloseSystem"));
    connect(copy, &QPushButton::clicked, this, &LayerSystemWindow::Copy);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(rows_, 1);
    layout->addLayout(buttons);
}

void LayerSystemWindow::Show(const SystemTable& table)
{
    table_ = table;
    heading_->setText(Text(table.heading));
    rows_->clear();
    rows_->setColumnCount(static_cast<int>(table.titles.size()));
    rows_->setRowCount(static_cast<int>(table.rows.size()));
    QStringList titles;
    for (const std::string& title : table.titles)
        titles << Text(title);
    rows_->setHorizontalHeaderLabels(titles);
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(Text(table.rows[r][c]));
            item->setTextAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            rows_->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    rows_->resizeColumnsToContents();
    // Opened, the window takes the table's size; the student may change it since.
    if (!isVisible()) {
        heading_->setMinimumWidth(rows_->sizeHint().width());
        adjustSize();
        heading_->setMinimumWidth(0);
    }
    show();
    raise();
    activateWindow();
}

void LayerSystemWindow::Copy() const { QGuiApplication::clipboard()->setText(Text(SystemText(table_))); }

}  // namespace teplo
