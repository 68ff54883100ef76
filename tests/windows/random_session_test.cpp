// A long session of random user actions on the real windows: experiments made, opened, saved
// and closed, every kind of text typed into the entry boxes and the parameter grid, kinds,
// modes and pages chosen, demonstrations started, paused and stopped while their timers tick.
// After every action the windows must agree with the state of the active experiment; over a
// long session the resident memory must not keep growing.
// TEPLO_SESSION_ACTIONS: the number of actions (300); TEPLO_SESSION_SEED replays a session (the
// timers tick as time allows, so a replay follows the same road only approximately).

#include "random_session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <malloc.h>
#include <random>

using random_session::RandomSession;
using teplo::Box;
using teplo::TFormLaba;

namespace {

int EnvInt(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// VmRSS of this process in kB, 0 when it cannot be read; the allocator first gives back what
// it holds free, so the figure follows what is in use rather than its peak.
long ResidentKb()
{
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Past this growth of the resident memory over the second half of a long session the windows
// are taken to leak.
constexpr long kGrowthLimitKb = 50 * 1024;
constexpr int kSampleEvery = 1000;
constexpr int kLongSession = 5000;
// Under AddressSanitizer freed memory waits in its quarantine, so the resident memory grows
// anyway; LeakSanitizer reports leaks there instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentShowsLeaks = false;
#else
constexpr bool kResidentShowsLeaks = true;
#endif

template <class Map>
QString Listed(const Map& map)
{
    QStringList lines;
    for (const auto& [name, count] : map)
        lines << QStringLiteral("  %1  %2").arg(count, 6).arg(name);
    return lines.join('\n');
}

}  // namespace

class RandomSessionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { teplo::SetDecimalSeparator(','); }

    // Entering the chart page while stopped redraws the initial layer; u(x,0) too large for a
    // double raises from its evaluation there, and the general report shows it without the
    // error passing through the tab bar.
    void chartPageErrorIsReported()
    {
        MainFormSession s;
        TFormLaba* window = s.New();
        window->Entries().SetText(Box::cmbfi, "exp(1000)");
        window->EditaaKeyPress(teplo::Sender::None());
        s.messages.Clear();
        QTabBar* tabs = window->PageControl().tabBar();
        try {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(teplo::kPageDemo).center());
        } catch (const std::exception& error) {
            QFAIL(qPrintable(QStringLiteral("escaped: ") + QString::fromUtf8(error.what())));
        }
        QCOMPARE(window->PageControl().currentIndex(), teplo::kPageDemo);
        QCOMPARE(s.messages.Texts(), QStringList{"Ошибка: результат операции слишком велик."});
        QCOMPARE(s.messages.messages.front().caption, QStringLiteral("Ошибка"));
    }

    void randomActionsKeepTheWindowsConsistent()
    {
        const int actions = std::max(1, EnvInt("TEPLO_SESSION_ACTIONS", 300));
        const auto seed =
            static_cast<std::uint32_t>(EnvInt("TEPLO_SESSION_SEED", static_cast<int>(std::random_device()())));
        qInfo("session: %d actions, TEPLO_SESSION_SEED=%d", actions, static_cast<int>(seed));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QElapsedTimer clock;
        clock.start();
        RandomSession session(seed, folder.path());
        QVERIFY(session.Activated());

        QList<std::pair<int, long>> rss{{0, ResidentKb()}};
        for (int i = 1; i <= actions; ++i) {
            const QString fault = session.Step();
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("action %1: %2").arg(i).arg(fault)));
            if (i % kSampleEvery == 0) {
                rss.append({i, ResidentKb()});
                qInfo("%d: %d windows, %d widgets", i, session.WindowCount(),
                      static_cast<int>(QApplication::allWidgets().size()));
            }
        }
        session.CloseAll();
        rss.append({actions, ResidentKb()});
        const QWidgetList widgets = QApplication::allWidgets();
        qInfo("end: %d windows, %d widgets", session.WindowCount(), static_cast<int>(widgets.size()));
        QVERIFY2(std::none_of(widgets.begin(), widgets.end(),
                              [](QWidget* w) { return qobject_cast<TFormLaba*>(w) != nullptr; }),
                 "an experiment window outlived Close all");
        const QString exitFault = session.ExitFault();
        QVERIFY2(exitFault.isEmpty(), qPrintable(exitFault));

        QStringList series;
        for (const auto& [at, kb] : rss)
            series << QStringLiteral("%1:%2").arg(at).arg(kb / 1024.0, 0, 'f', 1);
        qInfo("%.1f s; VmRSS MB after actions (the last after Close all): %s", clock.elapsed() / 1000.0,
              qPrintable(series.join(' ')));
        qInfo("running demonstrations seen after an action: %ld", session.RunningSeen());
        qInfo("actions done:\n%s", qPrintable(Listed(session.ActionsDone())));
        qInfo("messages by caption:\n%s", qPrintable(Listed(session.Captions())));
        qInfo("messages by text:\n%s", qPrintable(Listed(session.Texts())));

        if (actions >= kLongSession && kResidentShowsLeaks) {
            const long warm =
                std::find_if(rss.begin(), rss.end(), [&](const auto& s) { return s.first >= actions / 2; })->second;
            QVERIFY2(rss.back().second - warm <= kGrowthLimitKb,
                     qPrintable(QStringLiteral("resident memory grew by %1 MB over the second half")
                                    .arg((rss.back().second - warm) / 1024.0)));
        }
    }
};

QTEST_MAIN(RandomSessionTest)
#include "random_session_test.moc"
