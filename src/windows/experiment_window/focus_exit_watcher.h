#pragma once
// Tells when the user leaves a control of a window: the focus moves from the control (or a
// part of it, such as a cell editor or a drop-down list) to another control of the same
// window. Switching to another window, a message box or a popup is no leaving; nor is a move
// the window makes itself while suspended, nor losing the focus because the control was
// hidden or disabled.

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace teplo {

class FocusExitWatcher final : public QObject {
public:
    explicit FocusExitWatcher(QWidget& window);

    void Watch(QWidget* control, std::function<void()> onExit);

    // While a Suspension lives, focus moves are not reported.
    class Suspension {
    public:
        explicit Suspension(FocusExitWatcher& watcher) : watcher_(watcher) { ++watcher_.suspended_; }
        ~Suspension() { --watcher_.suspended_; }
        Suspension(const Suspension&) = delete;
        Suspension& operator=(const Suspension&) = delete;

    private:
        FocusExitWatcher& watcher_;
    };

private:
    struct Watched {
        QPointer<QWidget> control;
        std::function<void()> onExit;
    };

    void FocusChanged(QWidget* old, QWidget* now);

    QWidget& window_;
    std::vector<Watched> watched_;
    int suspended_ = 0;
};

// Whether w is outer or lies within it, across popup windows too.
bool Within(const QWidget* outer, const QWidget* w);

}  // namespace teplo
