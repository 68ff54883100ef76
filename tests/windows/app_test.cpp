/*
 * Checks what holds for the program as a whole: the decimal separator it takes from the locale,
 * the Russian texts of Qt's own widgets, and errors that end up as messages to the user. main
 * builds teplo::Application before qExec runs the slots, and some of them cast
 * QCoreApplication::instance() back to it. The slots that load or save through the toolbar set the
 * path the file choice will give, click, and then read the recorded messages. Two others work on
 * the real save dialog, with Qt's widgets in place of the native ones.
 */
#include "windows/application.h"

#include "main_form_fixture.h"

#include "engine/numbers.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include <stdexcept>

namespace {

// An object whose handler fails on the first event of a kind and counts the others.
class FailingReceiver final : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() == kFailing)
            throw std::runtime_error("Сбой обработчика");
        if (event->type() == kCounted)
            ++counted;
        return QObject::event(event);
    }

    static constexpr QEvent::Type kFailing = QEvent::User;
    static constexpr QEvent::Type kCounted = static_cast<QEvent::Type>(QEvent::User + 1);
    int counted = 0;
};

}  // namespace

class AppTest : public QObject {
    Q_OBJECT

private slots:
    void theSeparatorIsTakenFromTheSystemLocaleAtStart()
    {
        QCOMPARE(teplo::DecimalSeparator(), teplo::LocaleDecimalSeparator(QLocale::system()));
    }

    void onlyACommaOrAPointIsTakenAsSeparator_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<char>("separator");
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << ',';
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << '.';
        QTest::newRow("Persian") << QLocale(QLocale::Persian, QLocale::Iran) << '.';
    }

    void onlyACommaOrAPointIsTakenAsSeparator()
    {
        QFETCH(QLocale, locale);
        QFETCH(char, separator);
        QCOMPARE(teplo::LocaleDecimalSeparator(locale), separator);
        // Pins the premise of the Persian row: its sign is neither comma nor point, so the
        // expected point is a fallback. If the locale data gave one of the two, the fallback would
        // no longer be exercised.
        if (locale.language() == QLocale::Persian)
            QCOMPARE(locale.decimalPoint(), QStringLiteral("٫"));  // neither of the two
    }

    // Whatever the locale, the texts Qt itself shows are Russian as the program's own are.
    void qtsOwnTextsAreRussian()
    {
        // Only a missing file skips the slot; with the file present, a translation that was not
        // loaded is a failure.
        if (!QFile::exists(QDir(teplo::QtTranslationsFolder()).filePath(QStringLiteral("qtbase_ru.qm"))))
            QSKIP("Qt's Russian translation (qt6-translations-l10n) is not installed");
        QVERIFY(static_cast<teplo::Application*>(QCoreApplication::instance())->QtTranslated());

        MainFormSession s;
        QFileDialog& dialog = s.form.SaveDialog();
        // A native dialog has no QDialogButtonBox child to find, so Qt's own widgets are forced
        // before the search.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        QCOMPARE(buttons->button(QDialogButtonBox::Save)->text(), QStringLiteral("&Сохранить"));

        QLineEdit edit;
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        // An action's text may carry its shortcut after a tab: "Выделить всё", a tab and "Ctrl+A"
        // is cut to "Выделить всё".
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(texts.contains(QStringLiteral("Выделить всё")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(!texts.contains(QStringLiteral("Select All")), qPrintable(texts.join(QLatin1Char('|'))));
    }

    void theSaveDialogAsksInRussianBeforeReplacingAFile_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("Да") << true;
        QTest::newRow("Нет") << false;
    }

    // The toolkit's own question, from the real dialog: «Нет» leaves the file and the dialog open.
    void theSaveDialogAsksInRussianBeforeReplacingAFile()
    {
        QFETCH(bool, replace);
        if (!static_cast<teplo::Application*>(QCoreApplication::instance())->QtTranslated())
            QSKIP("Qt's Russian translation (qt6-translations-l10n) is not installed");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("old.etp"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old contents lack [Common], so looking for that section at the end tells a replaced
        // file from one left alone.
        old.write("old");
        old.close();

        MainFormSession s;
        // Runs the dialog for real in place of the session's prepared answer; a rejected dialog
        // gives an empty path.
        s.form.ChooseFile = [](QFileDialog& dialog) {
            return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
        };
        s.New();
        QFileDialog& dialog = s.form.SaveDialog();
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDirectory(folder.path());
        QString question;
        QStringList buttons;
        // ItemSaveExperClick blocks inside exec(), so the steps are queued beforehand. The first
        // timer fires in the dialog's event loop and types the name. The second is queued before
        // Return is pressed, because that key press itself blocks in the question's loop, where
        // the timer then fires. The captured locals stay alive, as this slot does not go on until
        // the dialog has ended.
        QTimer::singleShot(0, &dialog, [&] {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(QStringLiteral("old"));  // the suffix comes from the dialog
            QTimer::singleShot(0, &dialog, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                // With no question on top, the dialog is rejected so that exec() ends and the
                // comparisons below fail instead of the test hanging.
                if (!box) {
                    dialog.reject();
                    return;
                }
                question = box->text();
                for (QAbstractButton* button : box->buttons())
                    buttons << button->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                // «Нет» returns to the file dialog, still in exec(); the queued reject ends it
                // without a save.
                if (!replace)
                    QTimer::singleShot(0, &dialog, &QDialog::reject);
            });
            QTest::keyClick(name, Qt::Key_Return);
        });
        s.form.ItemSaveExperClick();

        QCOMPARE(question, QStringLiteral("old.etp уже существует.\nЗаменить его?"));
        buttons.sort();
        QCOMPARE(buttons, QStringList({"&Да", "&Нет"}));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll().contains("[Common]"), replace);
    }

    void anErrorEscapingAHandlerIsReportedAndTheProgramGoesOn()
    {
        MessageRecorder messages;
        FailingReceiver receiver;
        QEvent failing(FailingReceiver::kFailing);
        // sendEvent returns false and does not throw: the error is caught on its way out of the
        // handler and turned into a message.
        QVERIFY(!QCoreApplication::sendEvent(&receiver, &failing));
        QCOMPARE(messages.Texts(), QStringList{"Сбой обработчика"});
        QCOMPARE(messages.messages[0].caption, QStringLiteral("Ошибка"));
        QEvent counted(FailingReceiver::kCounted);
        QCoreApplication::sendEvent(&receiver, &counted);
        QCOMPARE(receiver.counted, 1);
    }

    void openOfAFileThatCannotBeReadIsReported()
    {
        QTemporaryDir folder;
        MainFormSession s;
        // A folder exists but cannot be read as a file, so the load fails after the choice has
        // been made.
        s.chosen = folder.path();
        QTest::mouseClick(s.Button("ToolBtnLoadExper"), Qt::LeftButton);
        QCOMPARE(s.messages.Texts(), QStringList{"Не удается прочитать файл " + folder.path()});
        QCOMPARE(s.form.ExperimentWindowCount(), 0);
    }

    void saveToAFileThatCannotBeWrittenIsReported()
    {
        QTemporaryDir folder;
        MainFormSession s;
        QTest::mouseClick(s.Button("ToolBtnNewExper"), Qt::LeftButton);
        // The parent folder is not there, so the file cannot be created; the window must stay,
        // with Save still enabled.
        s.chosen = folder.filePath("no such folder/experiment.etp");
        QTest::mouseClick(s.Button("ToolBtnSaveExper"), Qt::LeftButton);
        QCOMPARE(s.messages.Texts(), QStringList{"Unable to write to " + s.chosen});
        QCOMPARE(s.form.ExperimentWindowCount(), 1);
        QVERIFY(s.Button("ToolBtnSaveExper")->isEnabled());
    }
};

// The program's own application object, so that its error report is what the tests meet.
int main(int argc, char** argv)
{
    teplo::Application app(argc, argv);
    AppTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "app_test.moc"
