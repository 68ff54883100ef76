// How the windows are laid out, at the smallest size and at a large one: every control inside
// its page or group, none over another, no text cut; the main window's normal size; the splash
// text readable on its picture.

#include "main_form_fixture.h"

#include "engine/numbers.h"
#include "windows/dialogs/about_form.h"
#include "windows/dialogs/input_exp_form.h"
#include "windows/dialogs/splash_form.h"
#include "windows/experiment_window/amplification_plot.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>

#include <cmath>

using teplo::End;
using teplo::TFormLaba;

namespace {

// The controls a container holds and lays out itself: groups, panels and plain widgets.
bool IsContainer(const QWidget& widget)
{
    const QByteArray kind = widget.metaObject()->className();
    return kind == "QGroupBox" || kind == "QFrame" || kind == "QWidget" || kind == "QDialog" ||
           kind == "teplo::TFormAbout" || kind == "teplo::TInputExpForm";
}

QString Name(const QWidget& widget)
{
    return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : widget.objectName();
}

// Room a line of text needs in an edit box: its frame and margins included.
bool TextFits(const QLineEdit& edit) { return edit.fontMetrics().horizontalAdvance(edit.text()) + 8 <= edit.width(); }

// Where a visible control of container lies outside it, covers a visible sibling or cuts its
// own text; descends into the groups and panels. One line per fault, none when all is well.
void CollectFaults(const QWidget& container, QStringList& faults)
{
    QList<const QWidget*> shown;
    for (const QObject* child : container.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget && !widget->isWindow() && widget->isVisibleTo(&container))
            shown.append(widget);
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QWidget& w = *shown[i];
        const QString where = Name(container) + QLatin1Char('/') + Name(w);
        if (!container.rect().contains(w.geometry()))
            faults << where + QStringLiteral(" lies outside");
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (w.geometry().intersects(shown[j]->geometry()))
                faults << where + QStringLiteral(" covers ") + Name(*shown[j]);
        const QSize needed = w.minimumSizeHint();
        if (const auto* button = qobject_cast<const QPushButton*>(&w)) {
            // The style's least width for a push button is a convention, not its text's need.
            const int text = button->fontMetrics().horizontalAdvance(button->text()) +
                             (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
            if (text + 8 > w.width() || button->fontMetrics().height() > w.height())
                faults << where + QStringLiteral(" is cut");
        } else if (qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w) ||
                   qobject_cast<const QGroupBox*>(&w)) {
            if (w.width() < needed.width() || w.height() < needed.height())
                faults << where + QStringLiteral(" is cut");
        }
        if (const auto* edit = qobject_cast<const QLineEdit*>(&w); edit && !TextFits(*edit))
            faults << where + QStringLiteral(" cuts its text ") + edit->text();
        if (const auto* combo = qobject_cast<const QComboBox*>(&w);
            combo && combo->isEditable() && !TextFits(*combo->lineEdit()))
            faults << where + QStringLiteral(" cuts its text ") + combo->currentText();
        if (IsContainer(w))
            CollectFaults(w, faults);
    }
}

QStringList LayoutFaults(const QWidget& container)
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QStringList faults;
    CollectFaults(container, faults);
    return faults;
}

void ChooseKinds(TFormLaba* window, int left, int right)
{
    window->Entries().SetKind(End::Left, left);
    window->ComboBoxLeftChange();
    window->Entries().SetKind(End::Right, right);
    window->ComboBoxRightChange();
}

// Relative luminance of a colour (sRGB).
double Luminance(const QColor& colour)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { teplo::SetDecimalSeparator(','); }

    // Each page at the window's minimum size and maximised in a large main window, with every
    // kind of boundary condition and both time-step modes.
    void pagesKeepTheirControlsApart_data()
    {
        QTest::addColumn<bool>("large");
        QTest::newRow("minimum size") << false;
        QTest::newRow("1600x1000") << true;
    }

    void pagesKeepTheirControlsApart()
    {
        QFETCH(bool, large);
        MainFormSession s;
        s.form.setWindowState(Qt::WindowNoState);
        s.form.resize(1600, 1000);
        TFormLaba* window = s.New();
        QMdiSubWindow* frame = s.FrameOf(window);
        if (large) {
            frame->showMaximized();
        } else {
            frame->resize(frame->minimumSizeHint());
            QCoreApplication::processEvents();
            QCOMPARE(window->size(), window->minimumSize());
        }
        QCOMPARE(window->minimumSize(), QSize(604, 438));
        QTabWidget& pages = window->PageControl();
        for (const auto& [left, right] : {std::pair{0, 0}, {1, 2}, {2, 1}}) {
            ChooseKinds(window, left, right);
            for (bool deltaT : {true, false}) {
                window->Entries().SetDeltaTMode(deltaT);
                for (int page = 0; page < pages.count(); ++page) {
                    pages.setCurrentIndex(page);
                    QWidget* sheet = pages.widget(page);
                    const QStringList faults = LayoutFaults(*sheet);
                    QVERIFY2(faults.isEmpty(), qPrintable(sheet->objectName() + QStringLiteral(": ") +
                                                          faults.join(QStringLiteral("; "))));
                    QVERIFY(window->rect().contains(sheet->mapTo(window, sheet->rect().bottomRight())));
                }
            }
        }
        QVERIFY(s.messages.messages.isEmpty());
    }

    // The layouts keep the order of the controls: Tab goes from each box to its button.
    void focusFollowsTheOrderOfTheControls()
    {
        MainFormSession s;
        TFormLaba* window = s.New();
        const QStringList order = {"EditL",        "Editaa",
                                   "Editb",        "cmbf",
                                   "BtnCrf",       "cmbfi",
                                   "BtnCrfi",      "ComboBoxLeft",
                                   "cmbmu",        "cmbQ0",
                                   "BtnCrmu",      "Editk0",
                                   "Edith0",       "ComboBoxRight",
                                   "cmbnu",        "cmbQL",
                                   "BtnCrnu",      "EditkL",
                                   "EdithL",       "Editn",
                                   "RadioButton1", "RadioButton2",
                                   "Editdeltat",   "EditT",
                                   "Editm",        "BtnUpdateRaschetParams"};
        QStringList chain;
        QWidget* start = window->findChild<QWidget*>(QStringLiteral("EditL"));
        QWidget* widget = start;
        do {
            if (order.contains(widget->objectName()) && !chain.contains(widget->objectName()))
                chain << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != start);
        QCOMPARE(chain, order);
    }

    // The function boxes, the boundary panels and the chart take what a larger window gives.
    void pagesGrowWithTheWindow()
    {
        MainFormSession s;
        s.form.setWindowState(Qt::WindowNoState);
        s.form.resize(1600, 1000);
        TFormLaba* window = s.New();
        QMdiSubWindow* frame = s.FrameOf(window);
        const QStringList growing = {"cmbf", "cmbfi", "cmbmu", "cmbnu", "PanelLeft", "PanelRight", "Chart"};
        const auto sizes = [&] {
            QList<QSize> result;
            for (const QString& name : growing) {
                window->PageControl().setCurrentIndex(name == QLatin1String("Chart") ? teplo::kPageDemo
                                                                                     : teplo::kPageProblem);
                QCoreApplication::processEvents();
                result << window->findChild<QWidget*>(name)->size();
            }
            return result;
        };
        frame->resize(frame->minimumSizeHint());
        const QList<QSize> small = sizes();
        frame->showMaximized();
        const QList<QSize> big = sizes();
        for (qsizetype i = 0; i < growing.size(); ++i)
            QVERIFY2(big[i].width() > small[i].width() + 400, qPrintable(growing[i]));
        QVERIFY(big.back().height() > small.back().height() + 300);  // the chart fills the page
    }

    // The amplification plot takes the height of the page and the frame's width, its axis keeping
    // three labelled ticks at either size.
    void theAmplificationPlotGrowsWithThePage()
    {
        MainFormSession s;
        s.form.setWindowState(Qt::WindowNoState);
        s.form.resize(1600, 1000);
        TFormLaba* window = s.New();
        QMdiSubWindow* frame = s.FrameOf(window);
        window->PageControl().setCurrentIndex(teplo::kPageRaschet);
        auto* plot = window->findChild<teplo::AmplificationPlot*>(QStringLiteral("AmplificationPlot"));
        frame->resize(frame->minimumSizeHint());
        QCoreApplication::processEvents();
        const QSize small = plot->size();
        QVERIFY(plot->Axes().YTicks().size() >= 3);
        frame->showMaximized();
        QCoreApplication::processEvents();
        const QSize big = plot->size();
        const QString sizes =
            QStringLiteral("%1×%2 → %3×%4").arg(small.width()).arg(small.height()).arg(big.width()).arg(big.height());
        QVERIFY2(big.height() > small.height() + 300, qPrintable(sizes));
        QVERIFY2(big.width() > small.width() + 200, qPrintable(sizes));
        QVERIFY(plot->Axes().YTicks().size() >= 3);
    }

    // The pace bar's ends are named by what they do (its right end, 105 ms, is the slowest);
    // the zoom bar tells what it does when the mouse rests on it.
    void trackBarsSayWhatTheyDo()
    {
        MainFormSession s;
        TFormLaba* window = s.New();
        window->PageControl().setCurrentIndex(teplo::kPageDemo);
        QCoreApplication::processEvents();
        auto* pace = window->findChild<QSlider*>(QStringLiteral("TrackBarScore"));
        auto* faster = window->findChild<QLabel*>(QStringLiteral("LabelFaster"));
        auto* slower = window->findChild<QLabel*>(QStringLiteral("LabelSlower"));
        QCOMPARE(faster->text(), QStringLiteral("быстрее"));
        QCOMPARE(slower->text(), QStringLiteral("медленнее"));
        QVERIFY(faster->geometry().right() < pace->geometry().left());
        QVERIFY(slower->geometry().left() > pace->geometry().right());
        pace->setValue(pace->maximum());
        QCOMPARE(window->Timer().interval(), 105);
        QVERIFY(!window->findChild<QSlider*>(QStringLiteral("TrackBarZoom"))->toolTip().isEmpty());
    }

    void dialogsKeepTheirControlsApart()
    {
        teplo::TInputExpForm dialog;
        dialog.ExpEdit()->setText(QStringLiteral("0,3*sin(3,14*x/l)+0,1*x+0,1"));
        dialog.show();
        QStringList faults = LayoutFaults(dialog);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        teplo::TFormAbout about;
        about.show();
        faults = LayoutFaults(about);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // Un-maximised, the main window is of a size to work in, centred on the screen.
    void mainWindowHasANormalSize()
    {
        MainFormSession s;
        s.form.showNormal();
        QCoreApplication::processEvents();
        const QRect screen = s.form.screen()->availableGeometry();
        QCOMPARE(s.form.size(), QSize(1024, 720).boundedTo(screen.size()));
        // Centred as far as the window manager's frame allows.
        QVERIFY(std::abs(s.form.frameGeometry().center().x() - screen.center().x()) <= 4);
        QVERIFY(std::abs(s.form.frameGeometry().center().y() - screen.center().y()) <= 4);
    }

    // The text lies on the picture, whole, and stands out from what it covers.
    void splashTextIsReadable()
    {
        auto* splash = new teplo::TFormSplash;
        splash->show();
        QCoreApplication::processEvents();
        auto* label = splash->findChild<QLabel*>(QStringLiteral("Label1"));
        auto* image = splash->findChild<QLabel*>(QStringLiteral("Image"));
        const QRect text = label->geometry();
        QVERIFY(image->geometry().contains(text));
        QVERIFY(label->heightForWidth(text.width()) <= text.height());
        QVERIFY(label->sizeHint().height() <= text.height());
        const QImage picture = image->pixmap().toImage();
        double behind = 0;
        const QRect onPicture = text.translated(-image->pos());
        for (int y = onPicture.top(); y <= onPicture.bottom(); ++y)
            for (int x = onPicture.left(); x <= onPicture.right(); ++x)
                behind += Luminance(picture.pixelColor(x, y));
        behind /= onPicture.width() * onPicture.height();
        const double ink = Luminance(label->palette().color(QPalette::WindowText));
        const double contrast = (std::max(ink, behind) + 0.05) / (std::min(ink, behind) + 0.05);
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
        splash->close();
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
