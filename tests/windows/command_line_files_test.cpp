// The experiment files named on teplo's command line open as Open opens them.

#include "main_form_fixture.h"

#include "experiment/experiment.h"
#include "windows/command_line_files.h"

#include <QTemporaryDir>

using teplo::Box;

namespace {

// An experiment file whose rod has the given length.
QString SavedFile(const QTemporaryDir& folder, const QString& name, const char* length)
{
    MainFormSession s;
    SetEntries(s.New(), {{Box::EditL, length}});
    s.form.ActiveExperiment()->EditaaKeyPress(teplo::Sender::None());
    s.chosen = folder.filePath(name);
    s.form.ItemSaveExperClick();
    return s.chosen;
}

}  // namespace

class CommandLineFilesTest : public QObject {
    Q_OBJECT

private slots:
    void eachFileOpensInAWindowOfItsOwnInOrder()
    {
        QTemporaryDir folder;
        const QString first = SavedFile(folder, "первый.etp", "5");
        const QString second = SavedFile(folder, "второй.etp", "7");
        MainFormSession s;
        teplo::OpenCommandLineFiles(s.form, {first, second});
        QCOMPARE(s.Captions(), QStringList({"Эксперимент №1 — первый.etp[*]", "Эксперимент №2 — второй.etp[*]"}));
        const QList<teplo::TFormLaba*> windows = s.form.ExperimentWindows();
        QCOMPARE(windows[0]->Experiment().L(), 5.0);
        QCOMPARE(windows[1]->Experiment().L(), 7.0);
        QCOMPARE(s.form.ActiveExperiment(), windows[1]);
        QVERIFY(s.messages.messages.isEmpty());
        QVERIFY(s.dialogsAsked.isEmpty());

        // Open asks its dialog again afterwards.
        s.chosen.clear();
        s.form.ItemLoadExperClick();
        QCOMPARE(s.dialogsAsked, QStringList({"Загрузка параметров эксперимента"}));
        QCOMPARE(s.form.ExperimentWindowCount(), 2);
    }

    void aNameThatIsNoFileIsToldAndTheOthersStillOpen()
    {
        QTemporaryDir folder;
        const QString file = SavedFile(folder, "стержень.etp", "5");
        const QString missing = folder.filePath("нет.etp");
        MainFormSession s;
        teplo::OpenCommandLineFiles(s.form, {missing, folder.path(), file});
        QCOMPARE(s.form.ExperimentWindowCount(), 1);
        QCOMPARE(s.form.ActiveExperiment()->Experiment().L(), 5.0);
        QCOMPARE(s.messages.Texts(), QStringList({"Не найден файл эксперимента " + missing + ".",
                                                  "Не найден файл эксперимента " + folder.path() + "."}));
        QCOMPARE(s.messages.messages.front().caption, QStringLiteral("Ошибка"));
    }
};

QTEST_MAIN(CommandLineFilesTest)
#include "command_line_files_test.moc"
