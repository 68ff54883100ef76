#pragma once

#include <QDialog>

class QTimer;

namespace teplo {

// The splash window over the main window at its first showing, centred over it whenever
// that window moves or is resized (a maximised window takes its final size from the window
// manager only after it is shown). It closes itself after five seconds, or at once on a
// click or a typed character, and is destroyed when it closes.
class TFormSplash : public QDialog {
    Q_OBJECT

public:
    explicit TFormSplash(QWidget* parent = nullptr);  // starts the timer

    void FormClick();
    void FormKeyPress(const QString& typed);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose();
    // Over the middle of the window it belongs to, within the screen.
    void Centre();

    QTimer* timer_;
};

// Shows the splash modally over a window and returns when it has closed.
void ShowSplash(QWidget* over);

}  // namespace teplo
