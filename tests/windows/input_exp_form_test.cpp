#include "windows/dialogs/input_exp_form.h"

#include "engine/param_table.h"
#include "message_recorder.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using teplo::TInputExpForm;

namespace {

template <typename T>
T* Control(const QWidget& form, const char* name)
{
    T* control = form.findChild<T*>(QString::fromLatin1(name));
    // A missing control ends the whole run, since QVERIFY cannot be used in a function that
    // returns a value; callers may thus use the result unchecked. The type counts in the search,
    // so the right name on another class also ends here.
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// A table holding the given parameter names, or only the empty placeholder column.
std::unique_ptr<teplo::PlainParamTable> TableOf(const QStringList& names)
{
    auto table = std::make_unique<teplo::PlainParamTable>();
    teplo::InitParamTable(*table);
    if (!names.isEmpty())
        table->SetColCount(1 + static_cast<int>(names.size()));
    // Names go in row 0 and values in row 1, starting at column 1: for "c" and "d" the table has 3
    // columns, with "c" in column 1 and "d" in column 2.
    for (int i = 0; i < names.size(); ++i) {
        table->SetCell(i + 1, 0, names[i].toStdString());
        table->SetCell(i + 1, 1, std::string(teplo::kNewParamValue));
    }
    return table;
}

QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// What a user's choice in a drop-down list does.
void Choose(QComboBox* combo, int index)
{
    // setCurrentIndex from code does not emit activated, which Qt keeps for a user's choice, so
    // the signal is sent by hand.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void MoveMouseOver(QWidget* widget, QPoint at = QPoint(3, 3)) { QTest::mouseMove(widget, at); }

void ClickSign(TInputExpForm& form, const char* plainName, const char* activeName)
{
    // The order matters: entering the plain label brings up its active twin, and the twin is the
    // one that takes the click.
    MoveMouseOver(Control<QLabel>(form, plainName));
    QTest::mouseClick(Control<QLabel>(form, activeName), Qt::LeftButton, {}, QPoint(10, 10));
}

}  // namespace

class InputExpFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TInputExpForm> form;
    // Borrowed from form: set by init, and dangling once cleanup has destroyed the form until the
    // next init.
    QLineEdit* edit = nullptr;
    QComboBox* funcs = nullptr;
    QComboBox* params = nullptr;

    void ShowForEditing(const QString& text)
    {
        edit->setText(text);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    // Runs the modal dialog, doing action once it is up; returns Tag.
    int RunModal(const std::function<void()>& action)
    {
        // The timer cannot fire until ShowModal runs its event loop, so action finds the dialog
        // up. It has to close the dialog, or ShowModal does not return. With form as the context,
        // the timer is dropped if the form goes first.
        QTimer::singleShot(0, form.get(), action);
        return form->ShowModal();
    }

private slots:
    void init()
    {
        form = std::make_unique<TInputExpForm>();
        edit = Control<QLineEdit>(*form, "ExpEdit");
        funcs = Control<QComboBox>(*form, "ComboBoxFuncs");
        params = Control<QComboBox>(*form, "cmbParams");
    }
    void cleanup() { form.reset(); }

    void controlsCarryTheirNamesAndTexts()
    {
        QCOMPARE(form->objectName(), QStringLiteral("InputExpForm"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Ввод выражения"));
        QCOMPARE(form->ExpEdit(), edit);
        QCOMPARE(form->cmbParams(), params);
        QCOMPARE(Control<QLabel>(*form, "ExpresLab")->text(), QStringLiteral("Выражение:"));
        QCOMPARE(Control<QGroupBox>(*form, "FuncsBox")->title(), QStringLiteral(" Функции "));
        QCOMPARE(Control<QGroupBox>(*form, "SignsBox")->title(), QStringLiteral(" Операции "));
        QCOMPARE(Control<QGroupBox>(*form, "PolsBox")->title(), QStringLiteral(" Выбор параметра"));
        QCOMPARE(Control<QPushButton>(*form, "OkBtn")->text(), QStringLiteral("Готово"));
        QCOMPARE(Control<QPushButton>(*form, "CancelBtn")->text(), QStringLiteral("Отмена"));
        for (const char* name : {"PlusImage", "MinusImage", "MultImage", "DegImage", "PlusActImage", "MinusActImage",
                                 "MultActImage", "DegActImage"})
            QVERIFY2(!Control<QLabel>(*form, name)->pixmap().isNull(), name);
        QCOMPARE(form->Tag(), 0);
    }

    // The box's text comes in whole, up to what a function box holds, and a sign goes in at its end.
    void aLongExpressionIsEditedWhole()
    {
        // QLineEdit stops at 32767 characters unless told otherwise, so the text would arrive cut
        // if the form did not raise the limit, and the sign needs room for one more.
        const QString sum = QStringLiteral("t") + QStringLiteral(" + t").repeated(20000);  // 80001 characters
        ShowForEditing(sum);
        QCOMPARE(edit->text(), sum);
        edit->setCursorPosition(edit->text().size());
        ClickSign(*form, "PlusImage", "PlusActImage");
        QCOMPARE(edit->text(), sum + QStringLiteral("+"));
    }

    void functionThenNameFillTheBrackets()
    {
        ShowForEditing(QStringLiteral("x+"));
        params->addItem(QStringLiteral("t"));
        edit->setCursorPosition(2);

        // Item 0 is the sine: at caret 2 it inserts "sin()" and leaves the caret at 2 + 3 + 1 = 6,
        // between the brackets, so the name chosen next lands there and moves the caret to 7.
        Choose(funcs, 0);
        QCOMPARE(edit->text(), QStringLiteral("x+sin()"));
        QCOMPARE(edit->cursorPosition(), 6);
        QCOMPARE(funcs->currentIndex(), -1);

        Choose(params, params->findText(QStringLiteral("t")));
        QCOMPARE(edit->text(), QStringLiteral("x+sin(t)"));
        QCOMPARE(edit->cursorPosition(), 7);
    }

    void everyFunctionItemInsertsItsCall()
    {
        // In the order of the drop-down list: the row number is the item's index, so adding or
        // moving a function in the form means the same change here.
        const QList<QPair<QString, QString>> items{
            {"синус (sin)", "sin"},
            {"косинус (cos)", "cos"},
            {"тангенс (tg)", "tg"},
            {"катангенс (ctg)", "ctg"},
            {"арктангенс (arctg)", "arctg"},
            {"арккатангенс (arcctg)", "arcctg"},
            {"логарифм натуральный (ln)", "ln"},
            {"логарифм десятичный (lg)", "lg"},
            {"абсолютная величина (abs)", "abs"},
            {"квадратный корень (sqrt)", "sqrt"},
            {"экспонента (exp)", "exp"},
            {"функция \"ИЗЛОМ\" (f1)", "f1"},
            {"функция \"ХОЛМ\" (f2)", "f2"},
            {"функция \"АРЗАМАС\" (f3)", "f3"},
        };
        ShowForEditing(QString());
        QCOMPARE(Items(*funcs).size(), items.size());
        for (int i = 0; i < items.size(); ++i) {
            const auto& [caption, name] = items[i];
            QCOMPARE(funcs->itemText(i), caption);
            // The "1" after the caret shows that text behind the insertion is kept: "sqrt" gives
            // "sqrt()1" with the caret at 4 + 1 = 5.
            edit->setText(QStringLiteral("1"));
            edit->setCursorPosition(0);
            Choose(funcs, i);
            QCOMPARE(edit->text(), name + QStringLiteral("()1"));
            QCOMPARE(edit->cursorPosition(), static_cast<int>(name.size()) + 1);
        }
    }

    void sameFunctionCanBeChosenAgainAtOnce()
    {
        ShowForEditing(QString());
        // The first choice resets the list to -1, which lets the same item be chosen again. The
        // caret goes from 0 to 4, then to 4 + 3 + 1 = 8, inside the inner brackets.
        Choose(funcs, 0);
        Choose(funcs, 0);
        QCOMPARE(edit->text(), QStringLiteral("sin(sin())"));
        QCOMPARE(edit->cursorPosition(), 8);
        QCOMPARE(funcs->currentIndex(), -1);
    }

    void signInsertion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectLength");  // 0: only the caret at selectFrom
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("active");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");

        QTest::newRow("plus at the start")
            << "x" << 0 << 0 << QByteArray("PlusImage") << QByteArray("PlusActImage") << "+x" << 1;
        QTest::newRow("minus at the end")
            << "x" << 1 << 0 << QByteArray("MinusImage") << QByteArray("MinusActImage") << "x-" << 2;
        QTest::newRow("mult in the middle")
            << "ab" << 1 << 0 << QByteArray("MultImage") << QByteArray("MultActImage") << "a*b" << 2;
        QTest::newRow("selection kept after the sign")
            << "a+b" << 1 << 2 << QByteArray("DegImage") << QByteArray("DegActImage") << "a^+b" << 2;
        QTest::newRow("selection made backwards")
            << "a+b" << 3 << -2 << QByteArray("DegImage") << QByteArray("DegActImage") << "a^+b" << 2;
        QTest::newRow("after a Cyrillic letter")
            << "жx" << 1 << 0 << QByteArray("PlusImage") << QByteArray("PlusActImage") << "ж+x" << 2;
    }

    void signInsertion()
    {
        QFETCH(QString, text);
        QFETCH(int, selectFrom);
        QFETCH(int, selectLength);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, active);
        QFETCH(QString, expected);
        QFETCH(int, caret);

        ShowForEditing(text);
        if (selectLength == 0)
            edit->setCursorPosition(selectFrom);
        else
            edit->setSelection(selectFrom, selectLength);

        ClickSign(*form, plain.constData(), active.constData());
        QCOMPARE(edit->text(), expected);
        QCOMPARE(edit->cursorPosition(), caret);
        QVERIFY(!edit->hasSelectedText());
    }

    void nameInsertedBeforeSelection()
    {
        ShowForEditing(QStringLiteral("sin()"));
        params->addItem(QStringLiteral("x"));
        // The selection leaves the caret at 3, where a plain insertion at the caret would give
        // "sinx()"; the name must go to the selection's start.
        edit->setSelection(0, 3);
        Choose(params, 0);
        QCOMPARE(edit->text(), QStringLiteral("xsin()"));
        QCOMPARE(edit->cursorPosition(), 1);
    }

    // The lists take the focus when clicked; the selection of the edit box still decides
    // where their text goes.
    void listsInsertBeforeTheSelectionAfterTakingTheFocus_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        QTest::newRow("function") << "ComboBoxFuncs"
                                  << "+sin()*x" << 5;
        QTest::newRow("parameter") << "cmbParams"
                                   << "+x*x" << 2;
    }

    void listsInsertBeforeTheSelectionAfterTakingTheFocus()
    {
        QFETCH(QString, list);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        ShowForEditing(QStringLiteral("+*x"));
        params->addItem(QStringLiteral("x"));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        edit->setFocus(Qt::MouseFocusReason);
        edit->setSelection(1, 1);
        auto* combo = Control<QComboBox>(*form, list.toLatin1().constData());
        QTest::mouseClick(combo, Qt::LeftButton);  // the list drops down
        // The popup is closed without a choice, so it does not keep the input; Choose then makes
        // the choice with the focus still on the list.
        combo->hidePopup();
        QCOMPARE(QApplication::focusWidget(), combo);
        Choose(combo, 0);
        QCOMPARE(edit->text(), expected);
        QCOMPARE(edit->cursorPosition(), caret);
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    void offeredNames_data()
    {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QStringList>("tableNames");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("f(x,t) with c and d")
            << QStringList{"x", "t"} << QStringList{"c", "d"} << QStringList{"x", "t", "c", "d"};
        QTest::newRow("no parameter: the placeholder")
            << QStringList{"x", "t"} << QStringList{} << QStringList{"x", "t", ""};
        QTest::newRow("X already offered as x")
            << QStringList{"x", "t"} << QStringList{"X", "c"} << QStringList{"x", "t", "c"};
        QTest::newRow("c and C are one entry")
            << QStringList{"t"} << QStringList{"c", "C", "k"} << QStringList{"t", "c", "k"};
        QTest::newRow("Cyrillic case ignored too")
            << QStringList{"x"} << QStringList{"Ж", "ж"} << QStringList{"x", "Ж"};
    }

    // The caller's protocol: empty the list, set the table, offer the slot's variables, show.
    void offeredNames()
    {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, tableNames);
        QFETCH(QStringList, expected);

        const auto table = TableOf(tableNames);
        params->clear();
        form->ParamGrid = table.get();
        params->addItems(variables);
        ShowForEditing(QStringLiteral("c*x"));

        QCOMPARE(Items(*params), expected);
        QCOMPARE(params->currentIndex(), -1);
        QCOMPARE(funcs->currentIndex(), -1);
        QCOMPARE(edit->text(), QStringLiteral("c*x"));
    }

    void showingAgainAddsOnlyNewNames()
    {
        const auto table = TableOf({"c"});
        form->ParamGrid = table.get();
        params->addItem(QStringLiteral("t"));
        ShowForEditing(QString());
        form->hide();
        // Column 1 keeps "c" and column 2 becomes "d"; the second showing reads the table again
        // and must not repeat "t" or "c".
        table->SetColCount(3);
        table->SetCell(2, 0, "d");
        form->show();
        QCOMPARE(Items(*params), (QStringList{"t", "c", "d"}));
    }

    void noTableOffersOnlyTheCallersNames()
    {
        params->addItems({"x", "t"});
        form->SetListParams(nullptr, params);
        ShowForEditing(QString());
        QCOMPARE(Items(*params), (QStringList{"x", "t"}));
    }

    void tagAfterEachWayOfClosing()
    {
        const auto click = [this](const char* name) {
            return [this, name] { QTest::mouseClick(Control<QPushButton>(*form, name), Qt::LeftButton); };
        };
        const auto escape = [this] {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Escape);
        };
        const auto closeBox = [this] { form->close(); };

        // Accepting between the ways of cancelling sets Tag to 1 each time, so a 0 afterwards
        // cannot be left over from the cancel before.
        QCOMPARE(RunModal(click("OkBtn")), 1);
        QCOMPARE(RunModal(click("CancelBtn")), 0);
        QCOMPARE(RunModal(click("OkBtn")), 1);
        QCOMPARE(RunModal(escape), 0);
        QCOMPARE(RunModal(click("OkBtn")), 1);
        QCOMPARE(RunModal(closeBox), 0);
        QCOMPARE(form->Tag(), 0);
        QVERIFY(!form->isVisible());
    }

    void enterAcceptsFromTheEditAndPressesTheFocusedButton()
    {
        // The key given to control once the dialog is up; a dialog that stays open is cancelled,
        // so that the check fails rather than waits.
        const auto enterIn = [this](const char* name, Qt::Key key) {
            return [this, name, key] {
                QWidget* control = Control<QWidget>(*form, name);
                control->setFocus(Qt::TabFocusReason);
                QTest::keyClick(control, key);
                if (form->isVisible())
                    form->reject();
            };
        };
        edit->setText(QStringLiteral("x+1"));
        QCOMPARE(RunModal(enterIn("ExpEdit", Qt::Key_Return)), 1);
        QCOMPARE(edit->text(), QStringLiteral("x+1"));
        QCOMPARE(RunModal(enterIn("ExpEdit", Qt::Key_Enter)), 1);
        // A focused Cancel button takes Return itself, so the dialog's default action must not
        // turn it into 1.
        QCOMPARE(RunModal(enterIn("CancelBtn", Qt::Key_Return)), 0);
        QCOMPARE(RunModal(enterIn("OkBtn", Qt::Key_Return)), 1);
        QCOMPARE(RunModal(enterIn("ExpEdit", Qt::Key_Escape)), 0);
        QVERIFY(!form->isVisible());
        // Whichever control the dialog last left the focus in (the window system may give it
        // back at the next showing), a call starts in the edit box, where Enter accepts.
        Control<QPushButton>(*form, "CancelBtn")->setFocus(Qt::TabFocusReason);
        const QWidget* focusAtShow = nullptr;
        RunModal([&] {
            // focusWidget of the form, unlike the application's, does not depend on the window
            // being active. The captures by reference hold because RunModal returns after the
            // action has run.
            focusAtShow = form->focusWidget();
            form->reject();
        });
        QCOMPARE(focusAtShow, edit);
    }

    void flatButtonsShowTheKeyboardFocus()
    {
        ShowForEditing(QStringLiteral("x"));
        for (const char* name : {"OkBtn", "CancelBtn"}) {
            auto* button = Control<QPushButton>(*form, name);
            // The baseline is taken with the focus elsewhere, so the two pictures of the button
            // differ in focus alone.
            edit->setFocus(Qt::TabFocusReason);
            const QImage unfocused = button->grab().toImage();
            button->setFocus(Qt::TabFocusReason);
            QVERIFY(button->hasFocus());
            QVERIFY2(button->grab().toImage() != unfocused, name);
        }
    }

    void highlightFollowsTheMouse()
    {
        ShowForEditing(QString());
        const QStringList signs{"Plus", "Minus", "Mult", "Deg"};
        const auto highlighted = [&]() {
            QStringList shown;
            for (const QString& sign : signs) {
                const bool plain = form->findChild<QLabel*>(sign + "Image")->isVisible();
                const bool active = form->findChild<QLabel*>(sign + "ActImage")->isVisible();
                // One picture of each pair should be visible; any other state adds an entry that
                // no expected list has, so the comparison fails and names the sign.
                if (plain == active)
                    shown << sign + " both or neither";
                else if (active)
                    shown << sign;
            }
            return shown;
        };
        QCOMPARE(highlighted(), QStringList());

        MoveMouseOver(Control<QLabel>(*form, "MultImage"));
        QCOMPARE(highlighted(), QStringList{"Mult"});

        MoveMouseOver(Control<QLabel>(*form, "MultActImage"), QPoint(20, 20));
        QCOMPARE(highlighted(), QStringList{"Mult"});

        MoveMouseOver(Control<QLabel>(*form, "PlusImage"));
        QCOMPARE(highlighted(), QStringList{"Plus"});

        QTest::mouseClick(Control<QLabel>(*form, "PlusActImage"), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(highlighted(), QStringList{"Plus"});

        auto* box = Control<QGroupBox>(*form, "SignsBox");
        // A point near the box's corner, away from the signs: leaving a sign for the box puts it
        // out.
        MoveMouseOver(box, QPoint(box->width() - 4, box->height() - 4));
        QCOMPARE(highlighted(), QStringList());

        // The label passed is the plain one in both calls; false brings up the active picture,
        // true goes back to the plain one.
        form->ActiveSignImage(Control<QLabel>(*form, "DegImage"), false);
        QCOMPARE(highlighted(), QStringList{"Deg"});
        form->ActiveSignImage(Control<QLabel>(*form, "DegImage"), true);
        QCOMPARE(highlighted(), QStringList());
    }

    void plainImageClickInsertsNothing()
    {
        ShowForEditing(QStringLiteral("x"));
        auto* plus = Control<QLabel>(*form, "PlusImage");
        form->ActiveSignImage(plus, true);
        QTest::mouseClick(plus, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(edit->text(), QStringLiteral("x"));
    }
};

QTEST_MAIN(InputExpFormTest)
#include "input_exp_form_test.moc"
