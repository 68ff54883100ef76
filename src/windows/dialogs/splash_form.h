#pragma once

#include <QDialog>

class QTimer;

namespace teplo {

// The splash window over the main window at its first showing. It closes itself
// after five seconds, or at once on a click or a typed character, and is destroyed
// when it closes.
class TFormSplash : public QDialog {
    Q_OBJECT

public:
    explicit TFormSplash(QWidget* parent = nullptr);  // starts the timer

    void FormClick();
    void FormKeyPress(const QString& typed);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose();

    QTimer* timer_;
};

// Shows the splash modally over a window and returns when it has closed.
void ShowSplash(QWidget* over);

}  // namespace teplo
