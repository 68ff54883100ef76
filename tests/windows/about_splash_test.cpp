#include "windows/dialogs/about_form.h"
#include "windows/dialogs/splash_form.h"
#include "windows/icons.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>

using teplo::TFormAbout;
using teplo::TFormSplash;

namespace {

enum class SplashAction { Letter, Enter, Escape, ClickPicture, ClickText, TimerTick };

void Perform(TFormSplash* splash, SplashAction action)
{
    switch (action) {
    case SplashAction::Letter: QTest::keyClick(splash, Qt::Key_A); break;
    case SplashAction::Enter: QTest::keyClick(splash, Qt::Key_Return); break;
    case SplashAction::Escape: QTest::keyClick(splash, Qt::Key_Escape); break;
    case SplashAction::ClickPicture:
        QTest::mouseClick(splash->findChild<QLabel*>(QStringLiteral("Image")), Qt::LeftButton, {}, QPoint(20, 150));
        break;
    case SplashAction::ClickText:
        QTest::mouseClick(splash->findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton, {}, QPoint(3, 3));
        break;
    case SplashAction::TimerTick:
        QVERIFY(QMetaObject::invokeMethod(splash->findChild<QTimer*>(QStringLiteral("Timer")), "timeout"));
        break;
    }
}

// Whether any pixel of the image is drawn (not fully transparent).
bool HasDrawnPixels(const QImage& image)
{
    // An empty image has no pixels to visit and counts as not drawn.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

// Whether some opaque pixel is mostly blue (the highlighted signs are filled blue).
bool HasBluePixels(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The alpha limit leaves out faint smoothed edges, and the red limit leaves out white
            // and light greys, whose blue is high as well: (255, 255, 255) fails, (0, 0, 255)
            // passes. Green is not looked at.
            if (c.alpha() > 200 && c.blue() > 150 && c.red() < 100)
                return true;
        }
    }
    return false;
}

}  // namespace

class AboutSplashTest : public QObject {
    Q_OBJECT

private slots:
    void aboutWindowShowsItsTexts()
    {
        TFormAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(about.minimumSize(), QSize(359, 200));
        QCOMPARE(about.maximumSize(), QSize(359, 200));
        const struct {
            const char* name;
            const char* text;
        } texts[] = {
            {"Label1", "Лабораторная работа по курсу Уравнения математической физки"},
            {"LabName", "\"ЧИСЛЕННОЕ РЕШЕНИЕ УРАВНЕНИЯ ТЕПЛОПРОВОДНОСТИ\""},
            {"LabLicense", "Свободная программа: GNU GPL версии 3\nили более поздней, см. файл LICENSE"},
        };
        for (const auto& expected : texts) {
            auto* label = about.findChild<QLabel*>(QString::fromLatin1(expected.name));
            QVERIFY2(label, expected.name);
            QCOMPARE(label->text(), QString::fromUtf8(expected.text));
        }
        for (const char* name :
             {"StaticText5", "StaticText6", "StaticText7", "StaticText8", "StaticText9", "StaticText1"}) {
            auto* label = about.findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY2(label && !label->text().isEmpty(), name);
        }
        auto* ok = about.findChild<QPushButton*>(QStringLiteral("BtnOk"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("ОК"));
    }

    // Whatever serif font the system substitutes, no text is cut or covers another.
    void aboutTextsFitTheirPlaces()
    {
        // The window is never shown, so the geometry checked is the one set at construction. Label
        // geometry is relative to the parent widget, so these comparisons rely on the labels lying
        // directly in the window.
        TFormAbout about;
        const QList<QLabel*> labels = about.findChildren<QLabel*>();
        for (QLabel* label : labels) {
            if (label->text().isEmpty())
                continue;  // the empty picture
            const QString name = label->objectName();
            QVERIFY2(about.rect().contains(label->geometry()), qPrintable(name));
            // A wrapping label can grow only downwards, so its needed height at the present width
            // is compared; a label without wrapping is cut at the side, so its width is.
            if (label->wordWrap())
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(name));
            else
                QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(name));
            // Rectangles that merely touch do not intersect, so labels may stand edge to edge.
            // Labels without text are left out, since the picture may lie under others.
            for (QLabel* other : labels) {
                if (other != label && !other->text().isEmpty())
                    QVERIFY2(!label->geometry().intersects(other->geometry()),
                             qPrintable(name + QStringLiteral(" / ") + other->objectName()));
            }
        }
    }

    void aboutWindowClosesOnOkAndShowsAgain()
    {
        QWidget main;
        TFormAbout about(&main);
        auto* name = about.findChild<QLabel*>(QStringLiteral("LabName"));
        const QString text = name->text();
        // The second round uses the same object, which proves that OK only hides the window and
        // leaves its texts intact.
        for (int showing = 0; showing < 2; ++showing) {
            bool wasModal = false;
            // Must be queued before exec(), which blocks until the click closes the window. The
            // captured locals outlive the call because exec() returns only after it.
            QTimer::singleShot(0, &about, [&] {
                wasModal = QApplication::activeModalWidget() == &about;
                QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("BtnOk")), Qt::LeftButton);
            });
            QCOMPARE(about.exec(), int(QDialog::Accepted));
            QVERIFY(wasModal);
            QVERIFY(!about.isVisible());
            QCOMPARE(name->text(), text);
        }
    }

    void splashClosesAndIsDestroyed_data()
    {
        QTest::addColumn<SplashAction>("action");
        QTest::newRow("letter") << SplashAction::Letter;
        QTest::newRow("Enter") << SplashAction::Enter;
        QTest::newRow("Escape") << SplashAction::Escape;
        QTest::newRow("click on the picture") << SplashAction::ClickPicture;
        QTest::newRow("click on the text") << SplashAction::ClickText;
        QTest::newRow("timer tick") << SplashAction::TimerTick;
    }

    void splashClosesAndIsDestroyed()
    {
        QFETCH(SplashAction, action);
        // On the heap because the splash deletes itself once closed; the QPointer then turns null
        // instead of dangling.
        QPointer<TFormSplash> splash = new TFormSplash;
        splash->show();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        // The timer is watched separately, since it may vanish together with the splash.
        QPointer<QTimer> timer = splash->findChild<QTimer*>(QStringLiteral("Timer"));
        QVERIFY(timer && timer->isActive());
        Perform(splash, action);
        // Right after the action the splash may be hidden or already gone; both count as closed.
        QVERIFY(!splash || !splash->isVisible());
        QVERIFY(!timer || !timer->isActive());
        // Deletion can be deferred to the event loop, so this check keeps processing events until
        // it has happened.
        QTRY_VERIFY(splash.isNull());
    }

    // Shift and the left arrow send key events with empty text, which must neither close the
    // splash nor stop its timer.
    void splashStaysForKeysThatTypeNothing()
    {
        TFormSplash* splash = new TFormSplash;
        splash->show();
        QTest::keyClick(splash, Qt::Key_Shift);
        QTest::keyClick(splash, Qt::Key_Left);
        QVERIFY(splash->isVisible());
        QVERIFY(splash->findChild<QTimer*>(QStringLiteral("Timer"))->isActive());
        // It was never closed, so it has not deleted itself and the test has to.
        delete splash;
    }

    void splashWaitsFiveSecondsAndShowsItsPicture()
    {
        // Can live on the stack because it is neither shown nor closed here.
        TFormSplash splash;
        QCOMPARE(splash.size(), QSize(272, 206));
        auto* timer = splash.findChild<QTimer*>(QStringLiteral("Timer"));
        QCOMPARE(timer->interval(), 5000);
        auto* image = splash.findChild<QLabel*>(QStringLiteral("Image"));
        // Measured in device-independent units: on a screen with pixel ratio 2 a picture of 532 by
        // 400 pixels still counts as 266 by 200.
        QCOMPARE(image->pixmap().deviceIndependentSize().toSize(), QSize(266, 200));
        QVERIFY(HasDrawnPixels(image->pixmap().toImage()));
        QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Здесь будет Splash"));
    }

    void showSplashIsModalAndEndsWithTheSplash()
    {
        QWidget main;
        main.show();
        bool sawSplash = false;
        QPointer<QWidget> modal;
        // Runs inside ShowSplash, which returns only when the splash has ended. The space key
        // types a character and so closes it.
        QTimer::singleShot(0, &main, [&] {
            modal = QApplication::activeModalWidget();
            sawSplash = qobject_cast<TFormSplash*>(modal) != nullptr;
            if (modal)
                QTest::keyClick(modal, Qt::Key_Space);
        });
        teplo::ShowSplash(&main);
        QVERIFY(sawSplash);
        // The deletion may still be queued when ShowSplash returns; sending the deferred-delete
        // events by type carries it out before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(modal.isNull());
        QVERIFY(main.findChildren<TFormSplash*>().isEmpty());
    }

    // Centred over its window from the first showing on, and still when the window takes
    // another geometry while the splash is up (as a maximised window does once the window
    // manager has placed it); never off the screen.
    void splashStaysCentredOverItsWindow()
    {
        QWidget main;
        main.setGeometry(40, 30, 500, 360);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QList<QPoint> offsets;  // splash centre minus window centre, at each look
        bool onScreen = false;
        const auto look = [&] {
            QWidget* splash = QApplication::activeModalWidget();
            QVERIFY(qobject_cast<TFormSplash*>(splash));
            offsets << splash->frameGeometry().center() - main.frameGeometry().center();
        };
        QTimer::singleShot(0, &main, [&] {
            look();
            main.setGeometry(200, 150, 700, 500);
            QTimer::singleShot(0, &main, [&] {
                look();
                main.move(10, 20);
                QTimer::singleShot(0, &main, [&] {
                    look();
                    main.move(-450, -320);  // mostly beyond the screen's top left corner
                    QTimer::singleShot(0, &main, [&] {
                        onScreen = QApplication::activeModalWidget()->frameGeometry().topLeft() ==
                                   main.screen()->availableGeometry().topLeft();
                        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Space);
                    });
                });
            });
        });
        teplo::ShowSplash(&main);
        QCOMPARE(offsets.size(), 3);
        QVERIFY(onScreen);
        for (const QPoint& offset : offsets)
            QVERIFY2(offset.manhattanLength() <= 1,
                     qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
    }

    void everyPictureIsInTheResources()
    {
        // Compared as sets in both directions: a listed name without a file fails, and so does a
        // file that no name refers to. Adding a picture therefore means adding its name too.
        const QStringList files = QDir(QStringLiteral(":/icons")).entryList(QDir::Files);
        QStringList expected;
        for (const QString& name : teplo::IconNames())
            expected << name + QStringLiteral(".svg");
        expected << QStringLiteral("splash.jpg");
        QCOMPARE(QSet<QString>(files.begin(), files.end()), QSet<QString>(expected.begin(), expected.end()));
        for (int index = 0; index < teplo::kImageListCount; ++index)
            QVERIFY(teplo::IconNames().contains(teplo::ImageListName(index)));
        // The first index past the end must give an empty name.
        QVERIFY(teplo::ImageListName(teplo::kImageListCount).isEmpty());
    }

    void splashPictureIsAJpegOfItsPlace()
    {
        const QPixmap splash = teplo::SplashPixmap();
        QCOMPARE(splash.size(), QSize(266, 200));
        QImageReader reader(QStringLiteral(":/icons/splash.jpg"));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
    }

    // One row per icon, so a failure names the icon and the others are still tested.
    void everyPictureLoadsAtSmallAndLargeSizes_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : teplo::IconNames())
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyPictureLoadsAtSmallAndLargeSizes()
    {
        QFETCH(QString, name);
        const QIcon icon = teplo::ResourceIcon(name);
        QVERIFY(!icon.isNull());
        for (int side : {16, 64}) {
            const QSize size(side, side);
            QVERIFY(!icon.pixmap(size).isNull());
            const QPixmap pixmap = teplo::ResourcePixmap(name, size);
            QCOMPARE(pixmap.size(), size);
            // A pixmap can have the right size and yet be blank, for instance when the drawing
            // failed, so its pixels are examined too.
            QVERIFY2(HasDrawnPixels(pixmap.toImage()), qPrintable(QStringLiteral("%1 at %2").arg(name).arg(side)));
        }
    }

    void theImageListAndTheApplicationIconLoad()
    {
        for (int index = 0; index < teplo::kImageListCount; ++index)
            QVERIFY2(!teplo::ImageListIcon(index).pixmap(QSize(16, 16)).isNull(), qPrintable(QString::number(index)));
        // An index below the list gives a null icon.
        QVERIFY(teplo::ImageListIcon(-1).isNull());
        QVERIFY(!teplo::AppIcon().pixmap(QSize(32, 32)).isNull());
    }

    void onlyTheHighlightedSignsAreBlue()
    {
        // Each sign is tested with its "_act" twin, such as "plus" and "plus_act": the plain one
        // must have no blue and the highlighted one must have some, so swapped files fail both
        // checks.
        for (const char* sign : {"plus", "minus", "mult", "deg"}) {
            const QString plain = QString::fromLatin1(sign);
            const QSize size(33, 33);
            QVERIFY2(!HasBluePixels(teplo::ResourcePixmap(plain, size).toImage()), sign);
            QVERIFY2(HasBluePixels(teplo::ResourcePixmap(plain + QStringLiteral("_act"), size).toImage()), sign);
        }
    }
};

QTEST_MAIN(AboutSplashTest)
#include "about_splash_test.moc"
