#pragma once

#include <QDialog>

namespace teplo {

// The about window: made once at start-up, shown modally on demand and hidden
// again by "ОК", so every showing has the same texts.
class TFormAbout : public QDialog {
    Q_OBJECT

public:
    explicit TFormAbout(QWidget* parent = nullptr);

    void BtnOkClick();
};

}  // namespace teplo
