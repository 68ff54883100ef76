// The experiment window's entries: the kinds, the boxes and their validation, the expression
// dialog from a box, the parameter grid and Apply.

#include "form_laba_fixture.h"

#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "windows/experiment_window/demo_chart.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>

#include <vector>

using teplo::Box;
using teplo::Sender;

namespace {

// What a user's choice in a drop-down list does.
void Choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    // setCurrentIndex does not send activated, which Qt keeps for the user's own choice, so it is
    // sent by hand.
    emit combo->activated(index);
}

// Lists from the top down, and in a function box the top is the newest entry.
QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// Runs a check whenever a message box is shown, while it would be open; the boxes still reach

const QString kGridMessage = QString::fromUtf8(teplo::kGridValueMessage);

}  // namespace

class FormLabaTest : public QObject, protected FormLabaFixture {
    Q_OBJECT

private slots:
    // The typed numbers below use a comma, and the grid's check counts a point as an error.
    void initTestCase() { teplo::SetDecimalSeparator(','); }
    void init() { Start(); }
    void cleanup() { Finish(); }

    // Looks at the window straight after its constructor, without ShowLikeNew, so it sees what
    // creation alone does.
    void creationState()
    {
        QVERIFY(window->minimumWidth() >= 604 && window->minimumHeight() >= 438);
        QCOMPARE(window->DemoState, teplo::kDemoStopped);
        QVERIFY(!window->ParamsChanged);
        QVERIFY(!window->Timer().isActive());
        // The pace slider gives 5, 15, 25 and so on; 10 is the interval from before its first
        // move.
        QCOMPARE(window->Timer().interval(), 10);
        QCOMPARE(window->PageControl().currentIndex(), 0);
        QCOMPARE(host->ticked, std::vector<int>{0});
        // The kind reactions of creation already showed r.
        QCOMPARE(Control<QLabel>(*window, "LabR")->text(), QStringLiteral("   0.08333"));
        QCOMPARE(Combo("cmbfi")->currentText(), QStringLiteral("0,3*sin(3,14*x/l)+0,1*x+0,1"));
        QVERIFY(Shown("cmbmu") && Shown("cmbnu") && !Shown("cmbQ0") && !Shown("cmbQL"));
        // Cell takes the column first and then the row. Column 0 holds the two headings, and each
        // further column holds a parameter's name in row 0 and its value in row 1.
        QCOMPARE(window->Params().Cell(0, 0), std::string("Параметр"));
        QCOMPARE(window->Params().Cell(0, 1), std::string("Значение"));
        QCOMPARE(window->Params().ColCount(), 2);
        int code = 0;
        const double lo = window->Experiment().MinFi(code);
        const double hi = window->Experiment().MaxFi(code);
        // Creation sets the first anchor at -0.2, while the step of the length box sets it at 0.
        QCOMPARE(window->Chart().Anchors(), (QList<QPointF>{{-0.2, lo}, {10, hi}}));
        QVERIFY(recorder->messages.isEmpty());
    }

    void showSelectsDeltaTMode()
    {
        ShowLikeNew();
        QVERIFY(Control<QRadioButton>(*window, "RadioButton1")->isChecked());
        QVERIFY(Shown("Editdeltat") && Shown("Image26"));
        QVERIFY(!Shown("EditT") && !Shown("Editm") && !Shown("Image5") && !Shown("Image6"));
        // KeepSavedState does not clear this flag: it speaks of changes the demonstration has not
        // taken in, not of unsaved ones.
        QVERIFY(window->ParamsChanged);
    }

    void modeSwitch()
    {
        ShowLikeNew();
        // The button can be clicked only while its page is in front.
        window->ShowPage(teplo::kPageRaschet);
        const double dt = window->Experiment().dt();
        window->ParamsChanged = false;
        // A radio button answers only on its mark and label, so the click goes near the left edge
        // rather than to the middle, which may lie beyond the text.
        QTest::mouseClick(Control(*window, "RadioButton2"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(Shown("EditT") && Shown("Editm") && !Shown("Editdeltat"));
        QVERIFY(window->ParamsChanged);
        // The switch only changes which boxes describe the time step. The step itself has to stay
        // as it was.
        QCOMPARE(window->Experiment().dt(), dt);
        // The experiment file selects the mode through the entries, which runs the mode switch.
        window->Entries().SetDeltaTMode(true);
        QVERIFY(Shown("Editdeltat") && !Shown("EditT"));
        QVERIFY(recorder->messages.isEmpty());
    }

    // The equation heads the problem page, above the boxes of a² and b and the functions, and
    // reads whole at the window's least size.
    void theEquationHeadsTheProblemPage()
    {
        ShowLikeNew();
        auto* equation = Control<QLabel>(*window, "ImageEquation");
        QVERIFY(equation->isVisible());
        QCOMPARE(equation->textFormat(), Qt::RichText);
        // The label holds rich text, so it is read through a document that drops the markup.
        // Superscripts turn into plain digits, hence a2 and ∂2u below, and simplified makes every
        // run of blanks a single space.
        QTextDocument typeset;
        typeset.setHtml(equation->text());
        const QString text = typeset.toPlainText().simplified();
        for (const char* part : {"∂u/∂t = a2·∂2u/∂x2 − b·u + f(x,t),", "0 < x < L,", "t > 0"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(text));
        // A label narrower than its size hint would cut the formula off.
        QVERIFY(equation->width() >= equation->sizeHint().width());
        const QWidget* page = Control(*window, "TabSheetParamProblem");
        // The boxes may have different parents, so both edges are carried over to the page's
        // coordinates before they are compared.
        const int bottom = equation->mapTo(page, equation->rect().bottomLeft()).y();
        for (const char* below : {"GroupBox1", "GroupBoxNeodn", "Editaa"})
            QVERIFY2(bottom < Control(*window, below)->mapTo(page, QPoint(0, 0)).y(), below);
    }

    void kindReaction_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("left temperature")
            << 0 << 0 << QStringList{"cmbmu", "Image13", "Image20", "BtnCrmu"}
            << QStringList{"cmbQ0", "Editk0", "Edith0", "Image36", "Image38", "Image40", "Image19", "Image21"};
        QTest::newRow("left flux") << 0 << 1
                                   << QStringList{"cmbQ0", "Editk0", "Image36", "Image38", "Image19", "BtnCrmu"}
                                   << QStringList{"cmbmu", "Edith0", "Image13", "Image40", "Image20", "Image21"};
        QTest::newRow("left exchange") << 0 << 2
                                       << QStringList{"cmbQ0", "Edith0", "Image36", "Image40", "Image21", "BtnCrmu"}
                                       << QStringList{"cmbmu", "Editk0", "Image13", "Image38", "Image20", "Image19"};
        QTest::newRow("right flux") << 1 << 1
                                    << QStringList{"cmbQL", "EditkL", "Image37", "Image39", "Image32", "BtnCrnu"}
                                    << QStringList{"cmbnu", "EdithL", "Image14", "Image41", "Image33", "Image34"};
        QTest::newRow("right exchange") << 1 << 2
                                        << QStringList{"cmbQL", "EdithL", "Image37", "Image41", "Image34", "BtnCrnu"}
                                        << QStringList{"cmbnu", "EditkL", "Image14", "Image39", "Image33", "Image32"};
    }

    void kindReaction()
    {
        QFETCH(int, end);
        QFETCH(int, kind);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        ShowLikeNew();
        // Start from another kind, so the reaction has something to change.
        Choose(Combo(end == 0 ? "ComboBoxLeft" : "ComboBoxRight"), (kind + 1) % 3);
        // The first choice has raised the flag too, so it is cleared to show that the second one
        // raises it again.
        window->ParamsChanged = false;
        Choose(Combo(end == 0 ? "ComboBoxLeft" : "ComboBoxRight"), kind);
        for (const QString& name : shown)
            QVERIFY2(Shown(name.toLatin1().constData()), qPrintable(name));
        for (const QString& name : hidden)
            QVERIFY2(!Shown(name.toLatin1().constData()), qPrintable(name));
        const teplo::TExperiment& e = window->Experiment();
        QCOMPARE(int(end == 0 ? e.typeLeft() : e.typeRight()), kind);
        QVERIFY(window->ParamsChanged);
        QVERIFY(recorder->messages.isEmpty());
    }

    void enterTakesTheEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("stored");
        QTest::newRow("negative") << "-5"
                                  << "5" << 5.0;
        QTest::newRow("zero") << "0"
                              << "10" << 10.0;
        QTest::newRow("comma") << "0,5"
                               << "0,5" << 0.5;
    }

    void enterTakesTheEntry()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, stored);
        ShowLikeNew();
        Type(Edit("EditL"), typed);
        Enter(Edit("EditL"));
        QCOMPARE(Edit("EditL")->text(), shown);
        QCOMPARE(window->Experiment().L(), stored);
        QVERIFY(recorder->messages.isEmpty());
    }

    void enterReadsOnlyItsOwnBox()
    {
        ShowLikeNew();
        // The bad text is put in without focus or Enter. The full routine would report it, so
        // silence after the Enter below shows that only the box of that Enter was read.
        Edit("Editaa")->setText(QStringLiteral("abc"));
        Type(Combo("cmbf"), QStringLiteral("2*x"));
        Enter(Combo("cmbf"));
        QVERIFY(recorder->messages.isEmpty());
        const std::string& display = window->Experiment().Slot(teplo::SlotId::f).text();
        // The box takes over the text the compiled function gives back, and that text, not the
        // typed one, goes to the top of the history.
        QCOMPARE(Combo("cmbf")->currentText().toStdString(), display);
        QCOMPARE(Items(*Combo("cmbf")).front().toStdString(), display);
    }

    void leavingABadBoxReportsEveryTime()
    {
        ShowLikeNew();
        const double aa = window->Experiment().aa();
        Type(Edit("Editaa"), QString());
        for (int attempt = 1; attempt <= 2; ++attempt) {
            Edit("Editb")->setFocus(Qt::TabFocusReason);
            QCOMPARE(recorder->messages.size(), attempt);
            QCOMPARE(recorder->messages.back().caption, QStringLiteral("Ошибка"));
            QCOMPARE(
                recorder->messages.back().text,
                QStringLiteral("Недопустимое значение коэффициента температуропроводимости.\nИсправьте, пожалуйста."));
            QCOMPARE(QApplication::focusWidget(), Edit("Editaa"));
        }
        QCOMPARE(window->Experiment().aa(), aa);
    }

    void clickingATabLeavesTheBox()
    {
        ShowLikeNew();
        Type(Edit("Editaa"), QStringLiteral("x"));
        ClickTab(teplo::kPageRaschet);
        // Exactly one message: the loss of focus and the change of page must not each report the
        // box.
        QCOMPARE(recorder->messages.size(), 1);
        QCOMPARE(recorder->messages.front().caption, QStringLiteral("Ошибка"));
    }

    void disablingThePagesIsNoLeaving()
    {
        ShowLikeNew();
        Type(Edit("Editaa"), QStringLiteral("x"));
        // Disabling a control that has the focus makes Qt take the focus away. That must not count
        // as leaving the box, or the bad text would be reported.
        window->SetParamPagesEnabled(false);
        QVERIFY(!Edit("Editaa")->isEnabled());
        // The chart page stays in use while the parameters are locked.
        QVERIFY(window->PageControl().widget(teplo::kPageDemo)->isEnabled());
        QVERIFY(recorder->messages.isEmpty());
    }

    void fullRoutineFocusesTheLastBadBox()
    {
        ShowLikeNew();
        // The exchange kind brings Edith0 into view; while hidden it could not take the focus.
        Choose(Combo("ComboBoxLeft"), 2);
        Edit("Editb")->setText(QStringLiteral("x"));
        Edit("Edith0")->setText(QStringLiteral("y"));
        Edit("Editb")->selectAll();
        window->EditaaKeyPress(Sender::None());
        // The routine goes on after a bad box, so both are reported in order and the later one
        // ends up with the focus.
        QCOMPARE(recorder->Texts(),
                 (QStringList{QStringLiteral("Недопустимое значение коэффициента теплообмена.\nИсправьте, пожалуйста."),
                              QStringLiteral("Недопустимое значение коэффициента теплообмена на левом конце "
                                             "стержня.\nИсправьте, пожалуйста.")}));
        QCOMPARE(QApplication::focusWidget(), Edit("Edith0"));
        // The bad text is selected, so that typing replaces it.
        QCOMPARE(Edit("Edith0")->selectedText(), QStringLiteral("y"));
    }

    // Each box is up before the later steps have run, and the focus has moved to the box of
    // the message before.
    void eachMessageComesAtItsStep()
    {
        ShowLikeNew();
        const QString oldR = Control<QLabel>(*window, "LabR")->text();
        const QList<QPointF> oldAnchors = window->Chart().Anchors();
        // Four entries wait for one run: the first is bad and gives the first box, the length and
        // f are good but get rewritten on the way, and the blank mu gives the second box. What
        // lies between the two bad ones shows how far the routine has come.
        Edit("Editaa")->setText(QStringLiteral("x"));
        Edit("EditL")->setText(QStringLiteral("-5"));
        Combo("cmbf")->setEditText(QStringLiteral("x+t"));
        Combo("cmbmu")->setEditText(QStringLiteral(" "));
        struct Seen {
            QString r, length, f;
            qsizetype fHistory;
            QList<QPointF> anchors;
            QWidget* focus;
        };
        std::vector<Seen> seen;
        // The snapshot is taken before the recorder gets the message, which is the moment the user
        // would see the box.
        const AtEachMessage note([&] {
            seen.push_back({Control<QLabel>(*window, "LabR")->text(), Edit("EditL")->text(),
                            Combo("cmbf")->currentText(), Combo("cmbf")->count(), window->Chart().Anchors(),
                            QApplication::focusWidget()});
        });
        window->EditaaKeyPress(Sender::None());
        QCOMPARE(recorder->Texts(),
                 (QStringList{QStringLiteral("Недопустимое значение коэффициента температуропроводимости.\n"
                                             "Исправьте, пожалуйста."),
                              QStringLiteral("Функция не задана.")}));
        QCOMPARE(seen.size(), 2u);
        // At the first box nothing after the bad coefficient has been done: r, length, anchors, f
        // and its history are still as they were.
        QCOMPARE(seen[0].r, oldR);
        QCOMPARE(seen[0].length, QStringLiteral("-5"));
        QCOMPARE(seen[0].anchors, oldAnchors);
        QCOMPARE(seen[0].f, QStringLiteral("x+t"));
        QCOMPARE(seen[0].fHistory, 1);
        // By the second box the length has gone from 10 to 5. That halves the grid step, so r has
        // to change.
        QVERIFY(seen[1].r != oldR);
        QCOMPARE(seen[1].length, QStringLiteral("5"));
        // The final anchors were already there, so they are not put off until the routine ends.
        QCOMPARE(seen[1].anchors, window->Chart().Anchors());
        QCOMPARE(seen[1].f, QStringLiteral("x + t"));
        QCOMPARE(seen[1].fHistory, 2);
        // The first box's message has already moved the focus to its entry, and the second message
        // then moves it on to cmbmu.
        QCOMPARE(seen[1].focus, Edit("Editaa"));
        QCOMPARE(QApplication::focusWidget(), Combo("cmbmu"));
    }

    void badBoxOnAnotherPageBringsItForward()
    {
        ShowLikeNew();
        // A proper number, but n has to be whole.
        Edit("Editn")->setText(QStringLiteral("1,5"));
        window->EditaaKeyPress(Sender::None());
        QCOMPARE(recorder->Texts(),
                 QStringList{QStringLiteral("Недопустимое значение параметра n.\nИсправьте, пожалуйста.")});
        QCOMPARE(window->PageControl().currentIndex(), teplo::kPageRaschet);
        // The page the routine brings forward is reported to the host, so that the main window's
        // items follow it.
        QCOMPARE(host->ticked.back(), teplo::kPageRaschet);
        QCOMPARE(QApplication::focusWidget(), Edit("Editn"));
    }

    void hiddenBadBoxIsReportedButNotFocused()
    {
        ShowLikeNew();
        Edit("Editb")->setText(QStringLiteral("x"));
        Edit("Editk0")->setText(QStringLiteral("y"));  // hidden: the left end gives the temperature
        window->EditaaKeyPress(Sender::None());
        // A hidden box is still checked and counted. The focus goes to the last bad box that can
        // be seen, not simply to the last bad one.
        QCOMPARE(recorder->messages.size(), 2);
        QCOMPARE(QApplication::focusWidget(), Edit("Editb"));
    }

    void leavingAFunctionBoxRunsItsStepOnce()
    {
        ShowLikeNew();
        Type(Combo("cmbmu"), QStringLiteral("k*t"));
        Enter(Combo("cmbmu"));
        const QStringList history = Items(*Combo("cmbmu"));
        QCOMPARE(history.size(), 2);
        // Any compile now fails on the table's values; the box holds a history text exactly.
        window->Params().SetCell(1, 1, "abc");
        Type(Combo("cmbmu"), history.front());
        Edit("EditL")->setFocus(Qt::TabFocusReason);
        QCOMPARE(recorder->Texts(), QStringList{QStringLiteral("Некорректно заданы значения параметров.")});
        QCOMPARE(QApplication::focusWidget(), Combo("cmbmu"));
        // A text that differs from a history item only in letter case stays as typed.
        QString upper = history.front();
        upper.replace(QLatin1Char('t'), QLatin1Char('T'));
        // Restores a good value, so the step for the changed text can succeed.
        window->Params().SetCell(1, 1, "0,0");
        Type(Combo("cmbmu"), upper);
        Edit("EditL")->setFocus(Qt::TabFocusReason);
        // A combo box completes without regard to case by default and could put the history item
        // in place of the typed text. The text has to stay, and the history neither grows nor
        // changes its order.
        QCOMPARE(Combo("cmbmu")->currentText(), upper);
        QCOMPARE(Items(*Combo("cmbmu")), history);
    }

    // A function box holds an expression up to the bound whole, its display text too, and a longer
    // text gets the checks' own message; the slot keeps its function.
    void anExpressionIsTakenWholeUpToTheBound()
    {
        ShowLikeNew();
        // 1 + 2 * 20000 = 40001 characters. The text is set at once, because typing it key by key
        // would take far too long.
        const QString sum = QStringLiteral("t") + QStringLiteral("+t").repeated(20000);  // 40001 characters
        Combo("cmbmu")->setFocus(Qt::TabFocusReason);
        Combo("cmbmu")->setEditText(sum);
        Enter(Combo("cmbmu"));
        QVERIFY(recorder->messages.isEmpty());
        const std::string& display = window->Experiment().Slot(teplo::SlotId::mu).text();
        // Each "+t" becomes " + t", four characters, so the display text has 80001. It is longer
        // than a text that the next test sees refused, so the bound counts what was entered and
        // not what is shown.
        QCOMPARE(display.size(), std::size_t{4 * 20000 + 1});
        // A line edit holds 32767 characters by default, so the box must allow more or the display
        // text would be cut.
        QCOMPARE(Combo("cmbmu")->currentText().toStdString(), display);
    }

    void aTooLongExpressionIsRefusedWithItsMessage()
    {
        ShowLikeNew();
        const std::string before = window->Experiment().Slot(teplo::SlotId::mu).text();
        const QString text = QStringLiteral("t") + QStringLiteral("+t").repeated(32768);  // 65537 characters
        Combo("cmbmu")->setFocus(Qt::TabFocusReason);
        Combo("cmbmu")->setEditText(text);
        Enter(Combo("cmbmu"));
        QCOMPARE(recorder->Texts(),
                 QStringList{QString::fromUtf8(teplo::kExpressionTooLong.data(), teplo::kExpressionTooLong.size())});
        QCOMPARE(window->Experiment().Slot(teplo::SlotId::mu).text(), before);
        QCOMPARE(Combo("cmbmu")->currentText(), text);
        QCOMPARE(QApplication::focusWidget(), Combo("cmbmu"));
    }

    void choosingFromTheHistoryTakesTheItem()
    {
        ShowLikeNew();
        Type(Combo("cmbmu"), QStringLiteral("sin(t)"));
        Enter(Combo("cmbmu"));
        const QString sinText = Combo("cmbmu")->currentText();
        QCOMPARE(Items(*Combo("cmbmu")).size(), 2);  // sin(t) above the default
        window->ParamsChanged = false;
        // Item 1 is the default function, pushed down by sin(t).
        Choose(Combo("cmbmu"), 1);
        QVERIFY(window->ParamsChanged);
        QCOMPARE(window->Experiment().Slot(teplo::SlotId::mu).text(), Items(*Combo("cmbmu")).at(1).toStdString());
        // Choosing an item takes its function but does not move it to the top.
        QCOMPARE(Items(*Combo("cmbmu")).front(), sinText);
    }

    void changeFlag()
    {
        ShowLikeNew();
        window->ParamsChanged = false;
        // Only typing in a function box counts as a change; text set by the program does not.
        window->Entries().SetText(Box::cmbf, "5");  // the program's text in a function box
        QVERIFY(!window->ParamsChanged);
        // Setting the text a line edit already has sends no change, so the flag stays down.
        window->Entries().SetText(Box::Editaa, Edit("Editaa")->text().toStdString());
        QVERIFY(!window->ParamsChanged);
        // In a number box a different text raises the flag even when the program sets it.
        window->Entries().SetText(Box::Editaa, "7");
        QVERIFY(window->ParamsChanged);
        window->ParamsChanged = false;
        Combo("cmbf")->setFocus();
        QTest::keyClicks(Combo("cmbf"), QStringLiteral("1"));
        QVERIFY(window->ParamsChanged);
    }

    // The button of the left end serves two boxes: cmbmu for the temperature and cmbQ0 for the
    // exchange. Each row also names the variables its function may use: both x and t for f, x for
    // fi and t for the ends.
    void dialogEditsTheBoxOfTheKind_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("leftKind");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("f") << "BtnCrf" << 0 << true << "cmbf" << QStringList{"x", "t"};
        QTest::newRow("fi") << "BtnCrfi" << 0 << true << "cmbfi" << QStringList{"x"};
        QTest::newRow("mu, temperature") << "BtnCrmu" << 0 << true << "cmbmu" << QStringList{"t"};
        QTest::newRow("mu, exchange") << "BtnCrmu" << 2 << true << "cmbQ0" << QStringList{"t"};
        QTest::newRow("nu") << "BtnCrnu" << 0 << true << "cmbnu" << QStringList{"t"};
        QTest::newRow("cancelled") << "BtnCrmu" << 2 << false << "cmbQ0" << QStringList{"t"};
    }

    void dialogEditsTheBoxOfTheKind()
    {
        QFETCH(QString, button);
        QFETCH(int, leftKind);
        QFETCH(bool, accept);
        QFETCH(QString, target);
        QFETCH(QStringList, offered);
        ShowLikeNew();
        Choose(Combo("ComboBoxLeft"), leftKind);
        QComboBox* box = Combo(target.toLatin1().constData());
        const QString before = box->currentText();
        // Kept to show that editing another box, cmbQ0 above all, leaves the function of mu alone.
        const std::string mu = window->Experiment().Slot(teplo::SlotId::mu).text();
        QString shownInDialog;
        QStringList offeredInDialog;
        // The dialog holds the click below until it is closed, so the user's part is queued
        // beforehand and runs in the dialog's own event loop. The captured locals are still alive
        // then, because the click returns only afterwards.
        QTimer::singleShot(0, dialog.get(), [&] {
            shownInDialog = dialog->ExpEdit()->text();
            offeredInDialog = Items(*dialog->cmbParams());
            // The new name k shows whether the table was touched: an accepted text registers it,
            // and a cancelled one must leave the column nameless.
            dialog->ExpEdit()->setText(QStringLiteral("k*3"));
            Control<QPushButton>(*dialog, accept ? "OkBtn" : "CancelBtn")->click();
        });
        QTest::mouseClick(Control(*window, button.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(shownInDialog, before);
        // The offered variables, then the names of the table (its empty placeholder column).
        QCOMPARE(offeredInDialog, offered + QStringList{QString()});
        // The dialog works on the window's own table, not on a copy.
        QCOMPARE(dialog->ParamGrid, &window->Params());
        if (accept) {
            QCOMPARE(box->currentText(), QStringLiteral("k * 3"));
            QCOMPARE(window->Params().Cell(1, 0), std::string("k"));
        } else {
            QCOMPARE(box->currentText(), before);
            QCOMPARE(window->Params().Cell(1, 0), std::string());
        }
        if (target != QStringLiteral("cmbmu"))
            QCOMPARE(window->Experiment().Slot(teplo::SlotId::mu).text(), mu);
        QVERIFY(recorder->messages.isEmpty());
    }

    // A click on "..." leaves the focus in the box, so a bad text goes into the dialog to be
    // mended, and the text the dialog returns is checked; Tab still reaches the button.
    void dialogButtonMendsABadTextOfItsBox()
    {
        ShowLikeNew();
        Type(Combo("cmbf"), QStringLiteral("sin("));
        // Stays -1 if the dialog does not open, so the 0 expected below also proves that it did.
        qsizetype messagesAtDialog = -1;
        QString shownInDialog;
        QTimer::singleShot(0, dialog.get(), [&] {
            messagesAtDialog = recorder->messages.size();
            shownInDialog = dialog->ExpEdit()->text();
            dialog->ExpEdit()->setText(QStringLiteral("sin(x)"));
            Control<QPushButton>(*dialog, "OkBtn")->click();
        });
        QTest::mouseClick(Control(*window, "BtnCrf"), Qt::LeftButton);
        // The click did not count as leaving the box, or the bad text would have been reported
        // before the dialog came up.
        QCOMPARE(messagesAtDialog, 0);
        QCOMPARE(shownInDialog, QStringLiteral("sin("));
        QCOMPARE(Combo("cmbf")->currentText(), QStringLiteral("sin ( x )"));
        // The text from the dialog goes through the same step as a typed one, so both the box and
        // the slot hold the display form.
        QCOMPARE(window->Experiment().Slot(teplo::SlotId::f).text(), std::string("sin ( x )"));
        QVERIFY(recorder->messages.isEmpty());

        // The closed dialog may have left the window inactive, and then there would be no focus
        // widget to send the Tab to.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        Combo("cmbf")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Control(*window, "BtnCrf"));
        QVERIFY(recorder->messages.isEmpty());
    }

    void gridValueCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("reported");
        QTest::newRow("comma") << "2,5"
                               << "2,5" << false;
        QTest::newRow("point") << "2.5"
                               << "0,0" << true;
        QTest::newRow("letters") << "abc"
                                 << "0,0" << true;
    }

    void gridValueCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, reported);
        ShowLikeNew();
        // Entering k registers it in column 1, which gives the grid a value to edit.
        Type(Combo("cmbf"), QStringLiteral("k*x"));
        Enter(Combo("cmbf"));
        window->ShowPage(teplo::kPageFunction);
        auto* grid = Control<QTableWidget>(*window, "GridParam");
        grid->setFocus();
        grid->setCurrentCell(1, 1);
        grid->editItem(grid->item(1, 1));
        // The open editor takes the focus, and that is how it is found here.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        const auto revision = window->Params().Revision();
        // Cleared only now, since entering the function has raised it already.
        window->ParamsChanged = false;
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(window->Params().Cell(1, 1), kept.toStdString());
        // The revision grows for a refused value too, although the cell ends with the "0,0" it
        // began with.
        QVERIFY(window->Params().Revision() > revision);
        QVERIFY(window->ParamsChanged);
        QCOMPARE(recorder->Texts(), reported ? QStringList{kGridMessage} : QStringList{});
    }

    // The table starts with one nameless column whose value is empty. Leaving the grid checks the
    // selected value all the same, writes "0,0" and brings the focus back.
    void leavingTheGridChecksTheSelectedValue()
    {
        ShowLikeNew();
        window->ShowPage(teplo::kPageFunction);
        auto* grid = Control<QTableWidget>(*window, "GridParam");
        grid->setFocus(Qt::MouseFocusReason);
        window->PageControl().tabBar()->setFocus(Qt::TabFocusReason);
        QCOMPARE(recorder->Texts(), QStringList{kGridMessage});
        QCOMPARE(recorder->messages.front().caption, QStringLiteral("Ошибка"));
        QCOMPARE(window->Params().Cell(1, 1), std::string("0,0"));
        QCOMPARE(window->Params().Cell(1, 0), std::string());
        QCOMPARE(QApplication::focusWidget(), grid);
        // A parameter registered later takes the nameless column over.
        Type(Combo("cmbfi"), QStringLiteral("c*x"));
        Enter(Combo("cmbfi"));
        QCOMPARE(window->Params().Cell(1, 0), std::string("c"));
    }

    // With length 10 and n = 10 the grid step is 1, so with the default coefficient r equals the
    // time step. The explicit scheme's limit of 0.5 itself already counts as too large, while 0.49
    // passes.
    void applyWarnsAtTheThreshold_data()
    {
        QTest::addColumn<QString>("deltaT");
        QTest::addColumn<bool>("warned");
        QTest::newRow("r = 0.5") << "0,5" << true;
        QTest::newRow("r = 0.49") << "0,49" << false;
    }

    void applyWarnsAtTheThreshold()
    {
        QFETCH(QString, deltaT);
        QFETCH(bool, warned);
        ShowLikeNew();
        // The boxes are filled without Enter, so the button has to read them itself.
        Edit("Editn")->setText(QStringLiteral("10"));
        Edit("Editdeltat")->setText(deltaT);
        host->ticked.clear();
        QTest::mouseClick(Control(*window, "BtnUpdateRaschetParams"), Qt::LeftButton);
        if (!warned) {
            QVERIFY(recorder->messages.isEmpty());
            // Without a warning the page stays where it was.
            QCOMPARE(window->PageControl().currentIndex(), teplo::kPageProblem);
            return;
        }
        QCOMPARE(recorder->Texts(), QStringList{QString::fromStdString(teplo::ConvergenceMessage())});
        // The message writes its numbers with the chosen decimal separator, while the label below
        // keeps the point.
        QVERIFY(recorder->messages.front().text.count(QStringLiteral("0,5.")) == 2);
        QCOMPARE(recorder->messages.front().caption, QStringLiteral("Ошибка"));
        QCOMPARE(window->PageControl().currentIndex(), teplo::kPageRaschet);
        QCOMPARE(host->ticked, std::vector<int>{teplo::kPageRaschet});
        QCOMPARE(QApplication::focusWidget(), Edit("Editn"));
        // The warning does not undo the entries: r is already shown for the new values, and the
        // focus waits in the box of n.
        QCOMPARE(Control<QLabel>(*window, "LabR")->text(), QStringLiteral("   0.50000"));
    }
};

QTEST_MAIN(FormLabaTest)
#include "form_laba_test.moc"
