// The message boxes as they show: owned by their window and over it, without minimise and
// maximise buttons, and as wide as the longest line of their text.

#include "main_form_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <functional>
#include <memory>

using teplo::TFormLaba;

namespace {

// What a real box showed for one message.
struct Shown {
    QWidget* owner = nullptr;
    QWidget* parent = nullptr;
    Qt::WindowFlags flags;
    QWindow* transientParent = nullptr;
    QRect frame;
    QStringList lines;    // the text's own lines
    QStringList tooWide;  // those wider than the label
    int linesShown = 0;   // as the label breaks the text
};

// Shows every message in the box the program shows, looks at it, and answers it.
class RealBoxes {
public:
    explicit RealBoxes(QMessageBox::StandardButton answer)
    {
        previous_ = teplo::SetMessageHandler([this, answer](QWidget* owner, const QString& caption, const QString& text,
                                                            QMessageBox::Icon icon,
                                                            QMessageBox::StandardButtons buttons) {
            const std::unique_ptr<QMessageBox> box = teplo::NewMessageBox(owner, caption, text, icon, buttons);
            box->show();
            QCoreApplication::processEvents();
            Shown shown;
            shown.owner = owner;
            shown.parent = box->parentWidget();
            shown.flags = box->windowFlags();
            shown.transientParent = box->windowHandle()->transientParent();
            shown.frame = box->frameGeometry();
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            const QFontMetrics metrics = label->fontMetrics();
            const int width = label->contentsRect().width();
            shown.lines = text.split(QLatin1Char('\n'));
            for (const QString& line : shown.lines)
                if (metrics.horizontalAdvance(line) > width)
                    shown.tooWide << line;
            shown.linesShown = qRound(metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text).height() /
                                      static_cast<double>(metrics.lineSpacing()));
            seen.push_back(shown);
            box->close();
            return answer;
        });
    }
    ~RealBoxes() { teplo::SetMessageHandler(std::move(previous_)); }
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;

    std::vector<Shown> seen;

private:
    teplo::MessageHandler previous_;
};

// The widget's area in screen coordinates, without a window frame, so that it can be compared with
// the box's geometry.
QRect GlobalRect(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

}  // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void boxesAreOwnedPlacedAndWideEnough_data()
    {
        // The short word in each row chooses the branch of the test that provokes the message.
        QTest::addColumn<QString>("message");
        QTest::newRow("r too large, of an experiment window") << "r";
        QTest::newRow("the question on closing") << "closing";
        QTest::newRow("an error of the main window's Open") << "open";
    }

    void boxesAreOwnedPlacedAndWideEnough()
    {
        QFETCH(QString, message);
        QTemporaryDir folder;
        MainFormSession s;
        QVERIFY(QTest::qWaitForWindowActive(&s.form));
        TFormLaba* window = s.New();
        QWidget* owner = window;
        RealBoxes boxes(message == QLatin1String("closing") ? QMessageBox::Cancel : QMessageBox::Ok);
        if (message == QLatin1String("r")) {
            s.Item("ItemParamRaschet")->trigger();
            window->findChild<QLineEdit*>(QStringLiteral("Editdeltat"))->setText(QStringLiteral("1"));
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("BtnUpdateRaschetParams")),
                              Qt::LeftButton);
        } else if (message == QLatin1String("closing")) {
            window->Entries().SetText(teplo::Box::EditL, "7");
            window->EditaaKeyPress(teplo::Sender::None());
            s.form.ItemCloseExperClick();
        } else {
            s.chosen = folder.path();  // a folder does not read as a file
            QTest::mouseClick(s.Button("ToolBtnLoadExper"), Qt::LeftButton);
            owner = &s.form;
        }

        QCOMPARE(boxes.seen.size(), std::size_t{1});
        const Shown& box = boxes.seen.front();
        QCOMPARE(box.parent, owner);
        QCOMPARE(box.transientParent, s.form.windowHandle());
        QCOMPARE(box.flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(!(box.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(box.flags & Qt::CustomizeWindowHint);  // nothing added to the hints given

        const QRect over = GlobalRect(owner);
        const QRect screen = owner->screen()->availableGeometry();
        QRect centred(QPoint(0, 0), box.frame.size());
        centred.moveCenter(over.center());
        if (screen.contains(centred))
            QCOMPARE(box.frame.center(), over.center());
        else
            QVERIFY(over.contains(box.frame.center()));

        QVERIFY2(box.tooWide.isEmpty(), qPrintable(box.tooWide.join('|')));
        QCOMPARE(box.linesShown, box.lines.size());
    }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
