#include "windows/help/statement_panel.h"

#include "main_form_fixture.h"

#include "engine/numbers.h"
#include "experiment/experiment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

using teplo::Box;
using teplo::End;
using teplo::TFormLaba;

namespace {

// A statement of plain lines "line i", but line 5, whose text "L = " is bold.
QByteArray StatementRtf(int lineCount)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < lineCount; ++i)
        rtf += (i == 5 ? QByteArray("{\\b L = }") : "line " + QByteArray::number(i)) + "\\par\n";
    return rtf + "}";
}

// The name is fixed, so a second call for the same folder overwrites the first statement. A failed
// write ends the whole run through qFatal, because the QVERIFY macros cannot be used in a function
// that returns a value.
QString WriteStatement(const QTemporaryDir& folder, int lineCount)
{
    const QString path = folder.filePath("Problem.rtf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(StatementRtf(lineCount)) < 0)
        qFatal("cannot write the statement");
    return path;
}

// Reads through the same TextDocumentLines that replaces lines, so the indexes in the tests are
// the ones ReplaceLine takes.
QStringList Lines(QTextDocument& document)
{
    const teplo::TextDocumentLines lines(document);
    QStringList texts;
    for (int i = 0; i < lines.LineCount(); ++i)
        texts << QString::fromStdString(lines.LineText(i));
    return texts;
}

QStringList PanelLines(const MainFormSession& s) { return Lines(*s.form.PanelPostProblem().RichEdit()->document()); }

// Kinds are 0 for temperature, 1 for flux and 2 for exchange, as the data rows name them. The
// change handler is called directly after each SetKind, in place of a choice made in the combo
// box.
void ChooseKinds(TFormLaba* window, int left, int right)
{
    window->Entries().SetKind(End::Left, left);
    window->ComboBoxLeftChange();
    window->Entries().SetKind(End::Right, right);
    window->ComboBoxRightChange();
}

// Gives what stands in the entry box, while SlotText gives the text held by the experiment.
QString Text(TFormLaba* window, Box box) { return QString::fromStdString(window->Entries().Text(box)); }

QString SlotText(TFormLaba* window, teplo::SlotId slot)
{
    return QString::fromStdString(window->Experiment().Slot(slot).text());
}

teplo::RunFormat Styled(bool bold, bool italic, bool underline = false)
{
    teplo::RunFormat format;
    format.bold = bold;
    format.italic = italic;
    format.underline = underline;
    return format;
}

// QTextCursor::charFormat describes the character before the cursor, hence the + 1: column 0 is
// read from position 1 of the line.
QTextCharFormat FormatAt(QTextDocument& document, int line, int column)
{
    QTextCursor cursor(document.findBlockByNumber(line));
    cursor.setPosition(cursor.position() + column + 1);
    return cursor.charFormat();
}

}  // namespace

class StatementPanelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { teplo::SetDecimalSeparator(','); }

    void init()
    {
        QVERIFY(folder_.isValid());
        // Written anew before every test and data row, because a test may leave a shorter file
        // under the same path.
        statement_ = WriteStatement(folder_, 30);
    }

    void fillsTheProblemLinesAndTheChosenBlocks_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<QList<int>>("blanked");
        QTest::newRow("flux and exchange") << 1 << 2 << QList<int>{14, 15, 16, 17, 21, 22, 23, 24, 25, 26};
        QTest::newRow("both temperature") << 0 << 0 << QList<int>{18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
        QTest::newRow("exchange and flux") << 2 << 1 << QList<int>{14, 15, 16, 17, 18, 19, 20, 27, 28, 29};
    }

    void fillsTheProblemLinesAndTheChosenBlocks()
    {
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(QList<int>, blanked);
        MainFormSession s;
        s.form.StatementFiles = {statement_};
        TFormLaba* window = s.New();
        ChooseKinds(window, left, right);
        s.form.ItemPostProblemClick();
        QVERIFY(s.messages.messages.isEmpty());
        QVERIFY(!s.form.PanelPostProblem().isHidden());
        QVERIFY(s.Item("ItemPostProblem")->isChecked());

        const QStringList lines = PanelLines(s);
        QCOMPARE(lines.size(), 30);
        QCOMPARE(lines[5], "L = 10");
        QCOMPARE(lines[6], "line 61");
        QCOMPARE(lines[7], "line 71");
        QCOMPARE(lines[8], "line 8" + SlotText(window, teplo::SlotId::f));
        QCOMPARE(lines[11], "line 11" + SlotText(window, teplo::SlotId::fi));
        for (int line : blanked)
            QCOMPARE(lines[line], "*");
        // A null string marks a line that must stay as in the file. It cannot be confused with an
        // expected value, since those begin with a prefix such as "mu=".
        const QString keep;  // the line keeps the file's text
        const QMap<int, QString> leftBlocks[] = {
            {{14, keep}, {15, "mu=" + SlotText(window, teplo::SlotId::mu)}},
            {{18, keep}, {19, "Q0=" + Text(window, Box::cmbQ0)}, {20, "k0=" + Text(window, Box::Editk0)}},
            {{24, keep}, {25, "Q0=" + Text(window, Box::cmbQ0)}, {26, "h0=" + Text(window, Box::Edith0)}}};
        const QMap<int, QString> rightBlocks[] = {
            {{16, keep}, {17, "nu=" + SlotText(window, teplo::SlotId::nu)}},
            {{21, keep}, {22, "QL=" + Text(window, Box::cmbQL)}, {23, "kL=" + Text(window, Box::EditkL)}},
            {{27, keep}, {28, "QL=" + Text(window, Box::cmbQL)}, {29, "hL=" + Text(window, Box::EdithL)}}};
        // The blocks of the two ends share no line numbers, so the insert overwrites nothing.
        QMap<int, QString> filled = leftBlocks[left];
        filled.insert(rightBlocks[right]);
        for (auto line = filled.begin(); line != filled.end(); ++line)
            if (line.value().isNull())
                line.value() = QStringLiteral("line %1").arg(line.key());
        for (auto line = filled.cbegin(); line != filled.cend(); ++line)
            QCOMPARE(lines[line.key()], line.value());
    }

    void coefficientTextsAreShownAsTheyStand()
    {
        MainFormSession s;
        s.form.StatementFiles = {statement_};
        TFormLaba* window = s.New();
        ChooseKinds(window, 1, 0);
        // Drops whatever was recorded so far, so that the last check speaks of the toggle alone.
        s.messages.Clear();
        // Not a number, and no Enter follows: the panel must copy the box as it is, without
        // parsing or complaint.
        window->Entries().SetText(Box::Editk0, "два");
        s.form.ItemPostProblemClick();
        QCOMPARE(PanelLines(s)[20], QStringLiteral("k0=два"));
        QVERIFY(s.messages.messages.isEmpty());
    }

    void aShortStatementGetsTheLinesItHas()
    {
        MainFormSession s;
        s.form.StatementFiles = {WriteStatement(folder_, 12)};
        s.New();
        s.form.ItemPostProblemClick();
        const QStringList lines = PanelLines(s);
        QCOMPARE(lines.size(), 12);
        QCOMPARE(lines[5], "L = 10");
        QVERIFY(lines[11].startsWith("line 11") && lines[11] != "line 11");
        QCOMPARE(lines[10], "line 10");
        QVERIFY(s.messages.messages.isEmpty());
    }

    void aMissingStatementIsReportedAtEveryToggle()
    {
        MainFormSession s;
        s.form.StatementFiles = {folder_.filePath("none.rtf"), folder_.path()};
        s.form.ItemPostProblemClick();  // no experiment: nothing is read
        s.form.ItemPostProblemClick();
        QVERIFY(s.messages.messages.isEmpty());
        s.New();
        s.form.ItemPostProblemClick();
        QVERIFY(!s.form.PanelPostProblem().isHidden());
        QVERIFY(s.form.PanelPostProblem().RichEdit()->document()->isEmpty());
        s.form.ItemPostProblemClick();
        QVERIFY(s.form.PanelPostProblem().isHidden());
        const QString missing =
            QStringLiteral("Не найден файл, необходимый для программы.\nОбратитесь к разработчику.");
        QCOMPARE(s.messages.Texts(), QStringList({missing, missing}));
        QCOMPARE(s.messages.messages[0].caption, QStringLiteral("Ошибка"));
    }

    void thePanelKeepsTheExperimentOfItsLastToggle()
    {
        MainFormSession s;
        s.form.StatementFiles = {statement_};
        TFormLaba* first = s.New();
        TFormLaba* second = s.New();
        second->Entries().SetText(Box::EditL, "5");
        second->EditaaKeyPress(teplo::Sender::None());
        s.form.ItemPostProblemClick();
        QCOMPARE(PanelLines(s)[5], "L = 5");
        s.form.MdiArea().setActiveSubWindow(s.FrameOf(first));
        // Activating another experiment does not refill the panel; it still shows the 5 typed in
        // the second window.
        QCOMPARE(PanelLines(s)[5], "L = 5");
        // The first click hides the panel and the second shows it again, now filled from the first
        // window with its untouched L = 10.
        s.form.ItemPostProblemClick();
        s.form.ItemPostProblemClick();
        QCOMPARE(PanelLines(s)[5], "L = 10");
    }

    void closeButtonAndCloseAllHideThePanel_data()
    {
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("X") << true;
        QTest::newRow("Close all") << false;
    }

    void closeButtonAndCloseAllHideThePanel()
    {
        QFETCH(bool, closeButton);
        MainFormSession s;
        s.form.StatementFiles = {statement_};
        s.New();
        s.form.ItemPostProblemClick();
        QVERIFY(s.form.PanelPostProblem().isVisible());
        if (closeButton)
            QTest::mouseClick(s.form.PanelPostProblem().SpeedBtnClosePanel(), Qt::LeftButton);
        else
            s.form.ItemCloseAllClick();
        // Both ways of closing must also clear the check mark of the menu item, or the menu would
        // disagree with the hidden panel.
        QVERIFY(s.form.PanelPostProblem().isHidden());
        QVERIFY(!s.Item("ItemPostProblem")->isChecked());
    }

    void aReplacedLineKeepsTheFormatOfTheTextItShares()
    {
        QTextDocument document;
        teplo::RichDocument source;
        source.paragraphs.resize(2);
        source.paragraphs[0].Append("L = ", Styled(true, false));
        source.paragraphs[0].Append("x", {});
        source.paragraphs[1].Append("head", Styled(false, true));
        teplo::RenderRichDocument(source, document);
        teplo::TextDocumentLines lines(document);

        lines.ReplaceLine(0, "L = 10");
        // "head" and "Q0=1" have no common beginning, so the new text takes the format at the
        // start of the line, which is italic.
        lines.ReplaceLine(1, "Q0=1");
        lines.ReplaceLine(2, "beyond");
        QCOMPARE(Lines(document), QStringList({"L = 10", "Q0=1"}));
        QVERIFY(FormatAt(document, 0, 0).font().bold());
        QVERIFY(FormatAt(document, 0, 5).font().bold());  // the value takes the format where the texts part
        QVERIFY(FormatAt(document, 1, 3).font().italic());
    }

    void renderingKeepsTheFormatOfEveryRun()
    {
        teplo::RichDocument source;
        source.paragraphs.resize(3);
        source.paragraphs[0].alignment = teplo::ParagraphAlignment::Center;
        teplo::RunFormat heading = Styled(true, false);
        heading.fontSize = 14;
        heading.color = teplo::RgbColor{0, 0, 128};
        source.paragraphs[0].Append("title", heading);
        source.paragraphs[1].Append("u", Styled(false, true, true));
        // The three bytes are U+2028 in UTF-8, a line break inside a paragraph. It must not start
        // a new block, so the count stays at 3, with the empty third paragraph included.
        source.paragraphs[1].Append("\xE2\x80\xA8next", {});
        QTextDocument document;
        teplo::RenderRichDocument(source, document);

        QCOMPARE(document.blockCount(), 3);
        // The alignment may carry vertical flags too, so only its horizontal part is compared.
        QCOMPARE(document.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        const QTextCharFormat title = FormatAt(document, 0, 0);
        QVERIFY(title.font().bold());
        QCOMPARE(title.fontPointSize(), 14.0);
        QCOMPARE(title.foreground().color(), QColor(0, 0, 128));
        const QTextCharFormat u = FormatAt(document, 1, 0);
        QVERIFY(u.font().italic() && u.font().underline() && !u.font().bold());
        QCOMPARE(document.findBlockByNumber(1).text(), QString("u") + QChar::LineSeparator + "next");
        QVERIFY(document.findBlockByNumber(2).text().isEmpty());
    }

    void findsTheFirstCandidateThatIsAFile()
    {
        // The missing file and the folder are passed over, and the result is an absolute path.
        QCOMPARE(teplo::FindStatementFile({folder_.filePath("none.rtf"), folder_.path(), statement_}),
                 QFileInfo(statement_).absoluteFilePath());
        QVERIFY(teplo::FindStatementFile({folder_.path()}).isEmpty());
        QVERIFY(!teplo::FindStatementFile(teplo::StatementFileCandidates()).isEmpty());  // the source tree's opt/
    }

private:
    // One folder serves all the tests and is deleted with its contents when the test object is
    // destroyed.
    QTemporaryDir folder_;
    QString statement_;
};

QTEST_MAIN(StatementPanelTest)
#include "statement_panel_test.moc"
