#pragma once
// «Система слоя»: the system of the layer drawn (form/layer_system.h) in a window of its own
// beside the experiment window: what its rows are and how the sweep's coefficients read, then a
// row per node; «Копировать» puts it on the clipboard as text.

#include "form/layer_system.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace teplo {

class LayerSystemWindow final : public QDialog {
    Q_OBJECT

public:
    explicit LayerSystemWindow(QWidget* parent);

    void Show(const SystemTable& table);
    const SystemTable& Table() const { return table_; }
    // The table as text, on the clipboard.
    void Copy() const;

private:
    SystemTable table_;
    QLabel* heading_;
    QTableWidget* rows_;
};

}  // namespace teplo
