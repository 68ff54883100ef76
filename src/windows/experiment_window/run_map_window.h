#pragma once
// The map u(x,t) of the run so far, in a window of its own beside the experiment window. It is
// drawn anew from the history only while it shows, on a timer of its own: at most every
// kLeastRedrawMs, and less often when a drawing takes longer, so that the demonstration keeps
// its pace whatever the size of the map.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace teplo {

class RunHistory;

class RunMapWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLeastRedrawMs = 100;
    // A redraw waits this many times as long as the last drawing took.
    static constexpr int kRedrawShare = 5;

    RunMapWindow(const RunHistory& history, QWidget* parent);

    // At the right of the widget on its screen where there is room, else over it a little down.
    void PlaceBeside(const QWidget& widget);

    // The history has changed; the map follows at its next redraw.
    void HistoryChanged() { changed_ = true; }
    // The time between two redraws now.
    int RedrawInterval() const { return timer_.interval(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void RedrawIfChanged();

    const RunHistory& history_;
    QTimer timer_;
    bool changed_ = true;
};

}  // namespace teplo
