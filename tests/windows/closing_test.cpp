// Closing an experiment whose work Save has not kept asks first, whichever way it is closed.

#include "main_form_fixture.h"

#include "experiment/experiment.h"
#include "form/ini_document.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using teplo::TFormLaba;

namespace {

const QString kCaption = QStringLiteral("Закрытие эксперимента");

QString Question(const TFormLaba* window)
{
    return QStringLiteral("Сохранить изменения в эксперименте «%1»?").arg(window->windowTitle());
}

// Each way of closing the active experiment window.
void CloseBy(MainFormSession& s, const QString& how)
{
    // Any name not listed here falls through to closing the main form, so a misspelt row would
    // test that way without a warning.
    if (how == QLatin1String("Ctrl+Q"))
        QTest::keySequence(&s.form, QKeySequence(QStringLiteral("Ctrl+Q")));
    else if (how == QLatin1String("close box"))
        s.FrameOf(s.form.ActiveExperiment())->close();
    else if (how == QLatin1String("Close all"))
        s.Item("ItemCloseAll")->trigger();
    else if (how == QLatin1String("Exit"))
        s.Item("ItemExit")->trigger();
    else
        s.form.close();
}

}  // namespace

class ClosingTest : public QObject {
    Q_OBJECT

private slots:
    void workNobodyChangedClosesWithoutAQuestion_data()
    {
        QTest::addColumn<QString>("made");
        QTest::newRow("new") << "new";
        QTest::newRow("opened") << "opened";
        QTest::newRow("changed, then saved") << "saved";
        QTest::newRow("changed, then changed back") << "back";
    }

    void workNobodyChangedClosesWithoutAQuestion()
    {
        QFETCH(QString, made);
        QTemporaryDir folder;
        MainFormSession s;
        // Shortcuts and typing need an active window, so the wait comes before any key press.
        QVERIFY(QTest::qWaitForWindowActive(&s.form));
        TFormLaba* window = s.New();
        s.chosen = folder.filePath("saved.etp");
        if (made == QLatin1String("opened")) {
            // Open writes back what it reads in its own form: a file's bytes are not what Save writes.
            QFile file(s.chosen);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Spellings such as 1,50 and 020 carry needless zeros, so comparing the file's bytes
            // with what Save would write could report a change nobody made.
            file.write("[Common]\r\naa=1,50\r\nL=7\r\n[Calculate]\r\nn=020\r\ndt=0,001\r\n");
            file.close();
            s.form.ItemLoadExperClick();
            // The unused new window goes first, so the one left for Ctrl+Q is the one opened from
            // the file.
            s.FrameOf(window)->close();
            QCOMPARE(s.form.ExperimentWindowCount(), 1);
        } else if (made == QLatin1String("saved")) {
            TypeLength(window, "7");
            s.form.ItemSaveExperClick();
        } else if (made == QLatin1String("back")) {
            TypeLength(window, "7");
            // 10 is the length a new experiment starts with, so the work is again as it was,
            // though edited twice.
            TypeLength(window, "10");
        }
        QTest::keySequence(&s.form, QKeySequence(QStringLiteral("Ctrl+Q")));
        QVERIFY2(s.messages.messages.isEmpty(), qPrintable(s.messages.Texts().join('|')));
        QCOMPARE(s.form.ExperimentWindowCount(), 0);
    }

    void aChangedExperimentAsksBeforeAnyStep_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("file");  // what the save dialog answers
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel;
        // Five ways by three answers make fifteen rows: «Нет» closes without a file, «Отмена»
        // keeps the window, «Да» saves and closes.
        for (const char* how : {"Ctrl+Q", "close box", "Close all", "Exit", "main window's close"}) {
            QTest::addRow("%s, Нет", how) << how << no << "" << true << false;
            QTest::addRow("%s, Отмена", how) << how << cancel << "" << false << false;
            QTest::addRow("%s, Да", how) << how << yes << "saved.etp" << true << true;
        }
        // «Да» alone is not enough to close: a cancelled save dialog (empty name) or a failed
        // write (its folder does not exist) must keep the window.
        QTest::newRow("Ctrl+Q, Да, save cancelled") << "Ctrl+Q" << yes << "" << false << false;
        QTest::newRow("Exit, Да, save cancelled") << "Exit" << yes << "" << false << false;
        QTest::newRow("Ctrl+Q, Да, save failed") << "Ctrl+Q" << yes << "no folder/saved.etp" << false << false;
        QTest::newRow("Close all, Да, save failed") << "Close all" << yes << "no folder/saved.etp" << false << false;
    }

    void aChangedExperimentAsksBeforeAnyStep()
    {
        QFETCH(QString, how);
        QFETCH(int, answer);
        QFETCH(QString, file);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        QTemporaryDir folder;
        MainFormSession s;
        QVERIFY(QTest::qWaitForWindowActive(&s.form));
        TFormLaba* window = s.New();
        TypeLength(window, "7");
        const QStringList enabled = s.EnabledOf(kExperimentItems);
        s.chosen = file.isEmpty() ? QString() : folder.filePath(file);
        s.messages.answer = static_cast<QMessageBox::StandardButton>(answer);
        const QString asked = Question(window);  // «Да» names the window after its new file

        CloseBy(s, how);

        QVERIFY(!s.messages.messages.isEmpty());
        const MessageRecorder::Message& question = s.messages.messages.front();
        QCOMPARE(question.caption, kCaption);
        QCOMPARE(question.text, asked);
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(question.owner, window);
        QCOMPARE(s.dialogsAsked.size(), answer == QMessageBox::Yes ? 1 : 0);
        QCOMPARE(!file.isEmpty() && QFile::exists(folder.filePath(file)), saved);
        if (saved)
            QVERIFY(teplo::IniDocument::Load(folder.filePath(file).toStdString()).Value("Common", "L") == "7");
        const bool failed = file.startsWith(QLatin1String("no folder"));
        QCOMPARE(s.messages.messages.size(), failed ? 2 : 1);
        if (failed) {
            QCOMPARE(s.messages.messages[1].text, "Unable to write to " + s.chosen);
            QCOMPARE(s.messages.messages[1].owner, window);
        }
        QCOMPARE(s.form.ExperimentWindowCount(), closes ? 0 : 1);
        const bool mainCloses = how == QLatin1String("Exit") || how == QLatin1String("main window's close");
        QCOMPARE(s.form.isVisible(), !(closes && mainCloses));
        if (!closes) {
            QCOMPARE(s.form.ActiveExperiment(), window);
            QCOMPARE(s.EnabledOf(kExperimentItems), enabled);
            QCOMPARE(window->Experiment().L(), 7.0);
        }
    }

    // Close all asks each changed window in the order it closes them, the last first; «Отмена»
    // at any of them keeps them all, and «Да» saves the window asked, whichever is active.
    void closeAllAsksEveryChangedWindowFirst()
    {
        QTemporaryDir folder;
        MainFormSession s;
        TFormLaba* first = s.New();
        TFormLaba* untouched = s.New();
        TFormLaba* third = s.New();
        TypeLength(first, "7");
        TypeLength(third, "3");
        s.messages.answers = {QMessageBox::No, QMessageBox::Cancel};
        s.Item("ItemCloseAll")->trigger();
        QCOMPARE(s.messages.Texts(), QStringList({Question(third), Question(first)}));
        QCOMPARE(s.form.ExperimentWindows(), QList<TFormLaba*>({first, untouched, third}));
        QVERIFY(s.Item("ItemCloseAll")->isEnabled());

        s.messages.Clear();
        s.chosen = folder.filePath("first.etp");
        s.messages.answers = {QMessageBox::No, QMessageBox::Yes};
        const QStringList asked = {Question(third), Question(first)};
        s.Item("ItemCloseAll")->trigger();
        QCOMPARE(s.messages.Texts(), asked);
        QCOMPARE(s.form.ExperimentWindowCount(), 0);
        QVERIFY(!s.Item("ItemCloseAll")->isEnabled());
        QCOMPARE(teplo::IniDocument::Load(s.chosen.toStdString()).Value("Common", "L"),
                 std::optional<std::string>("7"));
    }
};

QTEST_MAIN(ClosingTest)
#include "closing_test.moc"
