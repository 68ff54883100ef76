// «Система слоя» through the chart's menu of a real experiment window: the system of the layer
// drawn while the demonstration stands, following a step, refused with its reason otherwise,
// copied as text and put into the report once opened.

#include "main_form_fixture.h"

#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "windows/experiment_window/demo_results.h"
#include "windows/experiment_window/layer_system_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using teplo::Box;
using teplo::TFormLaba;

namespace {

// An experiment of n intervals and weight σ on its chart page, paused after `layers` layers.
struct Paused {
    Paused(const char* n, const char* sigma, int layers)
    {
        window = s.New();
        SetEntries(window, {{Box::Editn, n}, {Box::Editsigma, sigma}});
        window->EditaaKeyPress(teplo::Sender::None());
        s.form.ItemParamProblemClick(s.Item("ItemRaschet"));
        s.form.ItemStartClick();
        window->Timer().stop();
        for (int k = 0; k < layers; ++k)
            Tick(window);
        s.form.ItemPauseClick();
    }

    void Open() const
    {
        auto* item = window->findChild<QAction*>(QStringLiteral("ItemLayerSystem"));
        QVERIFY(item);
        item->trigger();
    }
    teplo::LayerSystemWindow* View() const { return window->findChild<teplo::LayerSystemWindow*>("LayerSystemWindow"); }
    QTableWidget* Table() const { return View()->findChild<QTableWidget*>(QStringLiteral("SystemTable")); }
    QString Heading() const { return View()->findChild<QLabel*>(QStringLiteral("SystemHeading"))->text(); }
    QString Column(int column) const
    {
        QStringList cells;
        for (int r = 0; r < Table()->rowCount(); ++r)
            cells << Table()->item(r, column)->text();
        return cells.join(QLatin1Char(' '));
    }

    MainFormSession s;
    TFormLaba* window = nullptr;
};

}  // namespace

class LayerSystemViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { teplo::SetDecimalSeparator(','); }

    void theSystemOfTheLayerDrawnFollowsAStepAndCopiesAsText()
    {
        Paused p("4", "0,5", 3);
        p.Open();
        QVERIFY(p.View() && p.View()->isVisible());
        QVERIFY(p.Heading().startsWith(QStringLiteral("Слой 3, t = 0,01, схема Кранка — Николсон (σ = 0,5), n = 4.")));
        QCOMPARE(p.Table()->rowCount(), 5);
        QCOMPARE(p.Table()->columnCount(), 9);
        QCOMPARE(p.Table()->horizontalHeaderItem(5)->text(), QStringLiteral("αᵢ"));
        // The ends are temperature rows: u′ = μ; the layer's values in the column u′ᵢ.
        QCOMPARE(p.Table()->item(0, 2)->text(), QStringLiteral("1"));
        QCOMPARE(p.Table()->item(0, 4)->text(), QStringLiteral("0,6"));
        QCOMPARE(p.Table()->item(4, 7)->text(), QStringLiteral("0,6"));
        const QString layer3 = p.Column(7);

        p.View()->findChild<QPushButton*>(QStringLiteral("BtnCopySystem"))->click();
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY(copied.startsWith(p.Heading()));
        QVERIFY(copied.contains(QStringLiteral("i\tнижний\tдиагональ\tверхний\tправая часть\tαᵢ\tβᵢ\tu′ᵢ\tневязка\n")));

        p.s.form.ItemStepClick();
        QVERIFY(p.Heading().startsWith(QStringLiteral("Слой 4,")));
        QVERIFY(p.Column(7) != layer3);
        QVERIFY(p.s.messages.Texts().isEmpty());
    }

    void itGoesIntoTheReportOnceOpened()
    {
        Paused p("4", "1", 2);
        QVERIFY(p.window->Results().ReportNow().tables.empty());
        p.Open();
        const teplo::ReportInput report = p.window->Results().ReportNow();
        QCOMPARE(report.tables.size(), std::size_t{1});
        QCOMPARE(report.tables[0].heading, QStringLiteral("Система слоя"));
        QCOMPARE(report.tables[0].table.rows.size(), std::size_t{5});
        QVERIFY(report.tables[0].note.startsWith(QStringLiteral("Слой 2,")));
    }

    void theExplicitSchemeShowsEachNodesFormula()
    {
        Paused p("3", "0", 1);
        p.Open();
        QCOMPARE(p.Table()->columnCount(), 5);
        QCOMPARE(p.Table()->horizontalHeaderItem(1)->text(), QStringLiteral("формула узла"));
        QCOMPARE(p.Table()->item(1, 1)->text(), QStringLiteral("u′₁ = (u₁ + r·(u₀ − 2·u₁ + u₂) + Δt·f) / (1 + b·Δt)"));
        QCOMPARE(p.Column(4), QStringLiteral("0 0 0 0"));
    }

    // Running, on a large grid or on the initial layer the system is not shown, and the student is
    // told why.
    void itIsRefusedWithItsReason()
    {
        struct Case {
            const char* n;
            int layers;
            bool running;
            QString message;
        };
        const Case cases[] = {
            {"4", 2, true,
             QStringLiteral("Система слоя показывается, когда демонстрация приостановлена или остановлена.")},
            {"50", 2, false, QStringLiteral("Система слоя показывается при n не больше 20, а n = 50.")},
            {"4", 0, false,
             QStringLiteral("Начальный слой задан функцией u(x,0), системы у него нет: сделайте шаг (F8).")},
        };
        for (const Case& c : cases) {
            Paused p(c.n, "0,5", c.layers);
            if (c.running) {
                p.s.form.ItemStartClick();
                p.window->Timer().stop();
            }
            p.Open();
            QCOMPARE(p.s.messages.Texts(), QStringList{c.message});
            QVERIFY(!p.View());
        }
    }
};

QTEST_MAIN(LayerSystemViewTest)
#include "layer_system_view_test.moc"
