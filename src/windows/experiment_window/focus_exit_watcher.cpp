/*
 * Turns the application-wide focusChanged signal into a callback for a watched control that the
 * focus has left within the same window.
 */
#include "windows/experiment_window/focus_exit_watcher.h"

#include <QApplication>
#include <QWidget>

namespace teplo {

bool Within(const QWidget* outer, const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w == outer)
            return true;
    return false;
}

FocusExitWatcher::FocusExitWatcher(QWidget& window) : QObject(&window), window_(window)
{
    connect(qApp, &QApplication::focusChanged, this, &FocusExitWatcher::FocusChanged);
}

void FocusExitWatcher::Watch(QWidget* control, std::function<void()> onExit)
{
    watched_.push_back({control, std::move(onExit)});
}

void FocusExitWatcher::FocusChanged(QWidget* old, QWidget* now)
{
    if (suspended_ > 0 || !old || !now || old->window() != now->window() || !Within(&window_, now))
        return;
    for (const Watched& w : watched_) {
        if (!w.control || !Within(w.control, old) || Within(w.control, now))
            continue;
        if (w.control->isVisible() && w.control->isEnabled())
            w.onExit();
        // The first control found to be left ends the search, even if it was hidden or disabled,
        // so one move runs at most one callback.
        return;
    }
}

}  // namespace teplo
