#include "message_recorder.h"
#include "windows/help/help_location.h"
#include "windows/help/help_topics.h"
#include "windows/help/help_viewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using teplo::HelpViewer;

namespace {

QTextBrowser* Browser(HelpViewer* viewer) { return viewer->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser")); }

QString ShownPage(HelpViewer* viewer) { return QFileInfo(Browser(viewer)->source().toLocalFile()).fileName(); }

QPushButton* Button(HelpViewer* viewer, const char* name)
{
    return viewer->findChild<QPushButton*>(QString::fromLatin1(name));
}

void ClickContents(HelpViewer* viewer, const QString& title)
{
    auto* contents = viewer->findChild<QListWidget*>(QStringLiteral("ContentsList"));
    const QList<QListWidgetItem*> items = contents->findItems(title, Qt::MatchExactly);
    // front() needs a non-empty list, and a QVERIFY that fails returns from the function it stands
    // in, which is why this helper returns void.
    QVERIFY2(!items.isEmpty(), qPrintable(title));
    // visualItemRect gives viewport coordinates, so the click is sent to the viewport and not to
    // the list itself.
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualItemRect(items.front()).center());
}

void WriteIndexPage(const QString& folder)
{
    // The folder has to exist before the file is opened, because QFile does not create folders;
    // the file is flushed and closed when page goes out of scope.
    QVERIFY(QDir().mkpath(folder));
    QFile page(QDir(folder).filePath(QStringLiteral("index.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>x</title></head><body>x</body></html>");
}

// The targets of href and src attributes of a page, without the fragment.
QStringList References(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The capture stops at a quote or a '#': href="menu.html#file" gives "menu.html", and
    // href="#top" gives an empty string.
    static const QRegularExpression attribute(QStringLiteral("(?:href|src)=\"([^\"#]*)"));
    QStringList targets;
    for (const QRegularExpressionMatch& match : attribute.globalMatch(QString::fromUtf8(file.readAll())))
        targets << match.captured(1);
    return targets;
}

}  // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT

private slots:
    void helpOpensAtMenuTopic()
    {
        QWidget owner;
        HelpViewer* viewer = teplo::ShowHelp(&owner, teplo::kHelpMenuTopic);
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(ShownPage(viewer), QStringLiteral("menu.html"));
        QCOMPARE(Browser(viewer)->documentTitle(), QStringLiteral("Меню"));
        auto* contents = viewer->findChild<QListWidget*>(QStringLiteral("ContentsList"));
        QVERIFY(contents->currentItem());
        QCOMPARE(contents->currentItem()->text(), QStringLiteral("Меню"));
    }

    void menuTopicDescribesEveryCommand()
    {
        QWidget owner;
        HelpViewer* viewer = teplo::ShowHelp(&owner, teplo::kHelpMenuTopic);
        QVERIFY(viewer);
        const QString text = Browser(viewer)->toPlainText();
        const QStringList commands = {
            "Файл",
            "Создать",
            "Ctrl+N",
            "Открыть...",
            "Ctrl+O",
            "Закрыть",
            "Ctrl+Q",
            "Сохранить",
            "Ctrl+S",
            "Сохранить как...",
            "Закрыть все",
            "Сформировать отчет",
            "Добавить график в отчет",
            "Выход",
            "Alt+F4",
            "Вид",
            "Постановка задачи",
            "Параметры задачи",
            "Параметры функций",
            "Параметры расчета",
            "Расчет",
            "Панель инструментов",
            "Окна",
            "Каскад",
            "Упорядочить",
            "По горизонтали",
            "По вертикали",
            "Помощь",
            "по программе",
            "Ctrl+F1",
            "по задаче",
            "F1",
            "О программе ...",
            "Создать новый эксперимент",
            "Загрузить новый эксперимент из файла",
            "Сохранить активный эксперимент",
            "Выполнить демонстрацию",
            "Приостановить демонстрацию",
            "Остановить демонстрацию",
            "Вызов справки по задаче",
        };
        for (const QString& command : commands)
            QVERIFY2(text.contains(command), qPrintable(command));
    }

    void backAndForwardWalkThePagesSeen()
    {
        QWidget owner;
        HelpViewer* viewer = teplo::ShowHelp(&owner, teplo::kHelpMenuTopic);
        QVERIFY(viewer);
        QPushButton* back = Button(viewer, "BtnBack");
        QPushButton* forward = Button(viewer, "BtnForward");
        // Opening at a topic must not leave an earlier page in the history, so neither button has
        // anywhere to go yet.
        QVERIFY(!back->isEnabled());
        QVERIFY(!forward->isEnabled());

        ClickContents(viewer, QStringLiteral("Постановка задачи"));
        QCOMPARE(ShownPage(viewer), QStringLiteral("problem.html"));
        ClickContents(viewer, QStringLiteral("Граничные условия"));
        QCOMPARE(ShownPage(viewer), QStringLiteral("boundary.html"));
        QVERIFY(back->isEnabled());
        QVERIFY(!forward->isEnabled());

        // The history is menu, problem, boundary: the first step back lands on problem, the second
        // on menu, where Back has nothing left and Forward has two pages.
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(ShownPage(viewer), QStringLiteral("problem.html"));
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(ShownPage(viewer), QStringLiteral("menu.html"));
        QVERIFY(!back->isEnabled());
        QVERIFY(forward->isEnabled());
        // The list's current row follows steps through the history as well as clicks in the list.
        auto* contents = viewer->findChild<QListWidget*>(QStringLiteral("ContentsList"));
        QCOMPARE(contents->currentItem()->text(), QStringLiteral("Меню"));

        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(ShownPage(viewer), QStringLiteral("problem.html"));
        QCOMPARE(contents->currentItem()->text(), QStringLiteral("Постановка задачи"));
    }

    void theOpenWindowIsReused()
    {
        QWidget owner;
        auto* child = new QWidget(&owner);
        HelpViewer* first = teplo::ShowHelp(&owner, teplo::kHelpMenuTopic);
        // Asked from a widget inside owner, ShowHelp must find the window already open for owner
        // and turn it to the new topic.
        HelpViewer* second = teplo::ShowHelp(child, QStringLiteral("Файл эксперимента"));
        QVERIFY(first);
        QCOMPARE(second, first);
        QCOMPARE(ShownPage(second), QStringLiteral("file.html"));
        QCOMPARE(owner.findChildren<HelpViewer*>().size(), 1);
    }

    void unknownTopicShowsTheContents()
    {
        QWidget owner;
        HelpViewer* viewer = teplo::ShowHelp(&owner, QStringLiteral("Нет такого раздела"));
        QVERIFY(viewer);
        QCOMPARE(ShownPage(viewer), QStringLiteral("index.html"));
    }

    void missingHelpGivesTheMessage()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        QVERIFY(QDir(empty.path()).mkdir(QStringLiteral("help")));  // a folder without the entry page
        MessageRecorder recorder;
        QWidget owner;
        // One candidate exists but has no index.html, the other does not exist; together they must
        // give one message, not one each.
        const QStringList folders = {QDir(empty.path()).filePath(QStringLiteral("help")),
                                     QDir(empty.path()).filePath(QStringLiteral("nowhere"))};
        QCOMPARE(teplo::ShowHelp(&owner, teplo::kHelpMenuTopic, folders), nullptr);
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.front().caption, QStringLiteral("Ошибка"));
        QCOMPARE(recorder.messages.front().text,
                 QStringLiteral("Не найден файл справки help/index.html.\nОбратитесь к разработчику."));
        QVERIFY(owner.findChildren<HelpViewer*>().isEmpty());
    }

    void theWorkingFolderIsSearchedFirst()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString help = QDir(work.path()).filePath(QStringLiteral("help"));
        WriteIndexPage(help);
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        const QString found = teplo::FindHelpFolder();
        // The working folder belongs to the whole process, so it is put back before the
        // comparison: a failed QCOMPARE returns at once and would leave later tests in a folder
        // about to be deleted.
        QVERIFY(QDir::setCurrent(previous));
        // The canonical path is expected because the temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(found, QFileInfo(help).canonicalFilePath());
        // Without help in the working folder the one beside the program is found.
        const QString besideProgram = teplo::FindHelpFolder();
        QVERIFY(!besideProgram.isEmpty());
        QVERIFY(besideProgram != found);
    }

    void everyTopicHasItsPageAndTitle()
    {
        const QString folder = teplo::FindHelpFolder();
        QVERIFY(!folder.isEmpty());
        HelpViewer viewer(folder);
        QSet<QString> topicPages;
        for (const teplo::HelpTopic& topic : teplo::HelpTopics()) {
            topicPages << topic.page;
            viewer.ShowTopic(topic.title);
            QCOMPARE(ShownPage(&viewer), topic.page);
            QCOMPARE(Browser(&viewer)->documentTitle(), topic.title);
        }
        const QStringList pages = QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files);
        // Comparing sets checks both directions: a topic without a file fails, and so does an
        // .html file no topic names. Order and topics that share a page make no difference.
        QCOMPARE(QSet<QString>(pages.begin(), pages.end()), topicPages);
    }

    void everyLinkAndPictureOfThePagesLoads()
    {
        const QString folder = teplo::FindHelpFolder();
        QVERIFY(!folder.isEmpty());
        HelpViewer viewer(folder);
        QTextBrowser* browser = Browser(&viewer);
        for (const teplo::HelpTopic& topic : teplo::HelpTopics()) {
            viewer.ShowTopic(topic.title);
            const QStringList targets = References(QDir(folder).filePath(topic.page));
            for (const QString& target : targets) {
                const QString where = topic.page + QStringLiteral(": ") + target;
                if (target.endsWith(QStringLiteral(".html")) || target.endsWith(QStringLiteral(".css"))) {
                    QVERIFY2(QFileInfo::exists(QDir(folder).filePath(target)), qPrintable(where));
                    continue;
                }
                const QByteArray data = browser->loadResource(QTextDocument::ImageResource, QUrl(target)).toByteArray();
                QVERIFY2(!QImage::fromData(data).isNull(), qPrintable(where));
            }
        }
    }
};

QTEST_MAIN(HelpViewerTest)
#include "help_viewer_test.moc"
