#include "windows/dialogs/about_form.h"

#include "windows/icons.h"
#include "windows/sunken_panel.h"

#include <QFont>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace teplo {
namespace {

struct AboutText {
    const char* name;
    QRect place;  // a zero size lets the label take the size of its text
    const char* text;
    int pixelSize;
    bool bold;
    bool italic;
    bool rightAligned;  // right-aligned texts also wrap within their place
    bool navy;
};

const AboutText kAboutTexts[] = {
    {"Label1",
     {152, 8, 198, 30},
     "Лабораторная работа по курсу Уравнения математической физки",
     13,
     true,
     false,
     true,
     false},
    {"LabName", {112, 40, 238, 32}, "\"ЧИСЛЕННОЕ РЕШЕНИЕ УРАВНЕНИЯ ТЕПЛОПРОВОДНОСТИ\"", 13, true, true, true, true},
    {"StaticText5", {8, 80, 0, 0}, "Программу разработали студенты:", 13, false, false, false, false},
    {"StaticText6", {264, 80, 0, 0}, "автор 1", 12, true, true, false, false},
    {"StaticText7", {264, 96, 0, 0}, "автор 2", 12, true, true, false, false},
    {"StaticText8", {264, 112, 0, 0}, "автор 3", 12, true, true, false, false},
    {"StaticText9", {8, 136, 0, 0}, "Руководитель: доцент кафедры", 13, false, false, false, false},
    {"StaticText1", {256, 136, 0, 0}, "(не указан)", 12, true, true, false, false},
    // Below the line, beside the button.
    {"LabLicense",
     {8, 166, 0, 0},
     "Свободная программа: GNU GPL версии 3\nили более поздней, см. файл LICENSE",
     11,
     false,
     false,
     false,
     false},
};

// The places of the texts are measured for Times New Roman; a substitute with other
// metrics is condensed so that the texts still fit them.
QFont AboutFont(const AboutText& text)
{
    const QStringList timesMetrics = {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                                      QStringLiteral("Tinos")};
    QFont font;
    font.setFamilies(timesMetrics);
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(text.pixelSize);
    font.setBold(text.bold);
    font.setItalic(text.italic);
    // QFontInfo tells which family was really matched, while the font itself only repeats the
    // request. A family outside the list is taken to be wider and gets condensed.
    if (!timesMetrics.contains(QFontInfo(font).family()))
        font.setStretch(QFont::Condensed);
    return font;
}

// Wrapped text that the font at hand makes too tall for its place gets a smaller font.
void FitInto(QLabel* label, QSize place)
{
    constexpr int kSmallestPixelSize = 9;
    QFont font = label->font();
    // Measures the wrapped height at the fixed width and goes down one pixel at a time: a 13-pixel
    // text tries 12, 11, 10 and 9 at most. The lower bound ends the loop even if the text is still
    // too tall at 9.
    while (label->heightForWidth(place.width()) > place.height() && font.pixelSize() > kSmallestPixelSize) {
        font.setPixelSize(font.pixelSize() - 1);
        label->setFont(font);
    }
    label->resize(place);
}

void AddText(const AboutText& text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text.text), parent);
    label->setObjectName(QString::fromLatin1(text.name));
    label->setFont(AboutFont(text));
    if (text.navy) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
        label->setPalette(palette);
    }
    // Wrapping has to be on before FitInto runs, since that function compares the height of the
    // wrapped text with the place.
    if (text.rightAligned) {
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setWordWrap(true);
    }
    label->move(text.place.topLeft());
    // A size counts as empty when either side is zero, so {8, 80, 0, 0} fixes only the corner and
    // the label grows to its text.
    if (text.place.size().isEmpty())
        label->adjustSize();
    else
        FitInto(label, text.place.size());
}

}  // namespace

TFormAbout::TFormAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowIcon(AppIcon());
    setFixedSize(359, 200);

    // A picture frame that holds no picture.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel"));
    SetSunkenPanelFrame(*panel);
    panel->setGeometry(8, 8, 68, 68);
    auto* image = new QLabel(panel);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(2, 2, 64, 64);

    for (const AboutText& text : kAboutTexts)
        AddText(text, this);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    bevel->setGeometry(0, 160, 359, 2);

    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setGeometry(272, 168, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TFormAbout::BtnOkClick);
}

void TFormAbout::BtnOkClick() { accept(); }

}  // namespace teplo
