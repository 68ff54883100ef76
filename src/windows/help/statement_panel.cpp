/*
 * Shows a problem statement read from an RTF file in a read-only panel, with the current values
 * filled in. ShowStatement reads the file, renders it into the editor's document and then lets
 * FillStatement edit that document through TextDocumentLines, where a line is one text block. The
 * two path functions convert between Qt strings and the filesystem paths used by their namesakes.
 */
#include "windows/help/statement_panel.h"

#include "results/rich_text.h"
#include "statement/rtf_reader.h"
#include "statement/statement_file.h"
#include "windows/sunken_panel.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace teplo {
namespace {

constexpr int kTitleHeight = 19;
constexpr int kCloseButtonSize = 15;

// The bar comes back without a parent; the layout it is added to gives it one. The button is
// passed in because the panel keeps it to connect its click.
QWidget* NewTitleBar(QToolButton* closeButton)
{
    auto* title = new QFrame;
    title->setObjectName(QStringLiteral("PanelTitle"));
    title->setFixedHeight(kTitleHeight);
    title->setAutoFillBackground(true);
    QPalette silver = title->palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    title->setPalette(silver);

    auto* caption = new QLabel(QStringLiteral("Постановка задачи"));
    caption->setObjectName(QStringLiteral("PanelTitleCaption"));

    closeButton->setObjectName(QStringLiteral("SpeedBtnClosePanel"));
    closeButton->setText(QStringLiteral("X"));
    closeButton->setAutoRaise(true);
    closeButton->setFixedSize(kCloseButtonSize, kCloseButtonSize);

    auto* layout = new QHBoxLayout(title);
    layout->setContentsMargins(4, 0, 2, 0);
    layout->addWidget(caption, 1);
    layout->addWidget(closeButton);
    return title;
}

}  // namespace

QStringList StatementFileCandidates()
{
    QStringList candidates;
    // encodeName and decodeName are used as a pair, so a name with non-ASCII letters survives the
    // round trip.
    const std::string program = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    for (const std::filesystem::path& candidate : StatementFileCandidates(program))
        candidates << QFile::decodeName(candidate.c_str());
    return candidates;
}

QString FindStatementFile(const QStringList& candidates)
{
    std::vector<std::filesystem::path> paths;
    for (const QString& candidate : candidates)
        paths.emplace_back(QFile::encodeName(candidate).toStdString());
    const std::filesystem::path file = FindStatementFile(paths);
    return file.empty() ? QString() : QFile::decodeName(file.c_str());
}

int TextDocumentLines::LineCount() const { return document_.blockCount(); }

std::string TextDocumentLines::LineText(int index) const
{
    return document_.findBlockByNumber(index).text().toStdString();
}

// Replaces only the part of the line after the beginning it shares with the new text, so that the
// shared part keeps its formatting. From "L = ?" to "L = 2.5" the common length is 4, and just "?"
// is replaced by "2.5". An index with no block is ignored.
void TextDocumentLines::ReplaceLine(int index, const std::string& text)
{
    const QTextBlock block = document_.findBlockByNumber(index);
    if (!block.isValid())
        return;
    const QString old = block.text();
    const QString now = QString::fromStdString(text);
    qsizetype common = 0;
    while (common < old.size() && common < now.size() && old[common] == now[common])
        ++common;
    // Both texts may share the first half of a surrogate pair and differ in the second; stepping
    // back one keeps the pair whole.
    if (common > 0 && old[common - 1].isHighSurrogate())
        --common;
    QTextCursor cursor(&document_);
    cursor.setPosition(block.position() + static_cast<int>(common));
    // The format before the point, or after it at the start of the line.
    const QTextCharFormat format = cursor.charFormat();
    // The format was read before this, while the cursor stood at the point of change. The
    // selection stops short of the block's end mark, so the paragraph is not joined to the next
    // one and line numbers hold.
    cursor.setPosition(block.position() + static_cast<int>(old.size()), QTextCursor::KeepAnchor);
    // The whole new tail gets this one format, even if the old tail had several.
    cursor.insertText(now.mid(common), format);
}

void RenderRichDocument(const RichDocument& source, QTextDocument& target)
{
    // Clearing first makes the rendering replace the former content instead of adding to it.
    target.clear();
    QTextCursor cursor(&target);
    InsertRichDocument(cursor, source);
}

StatementPanel::StatementPanel(QWidget* parent)
    : QFrame(parent), richEdit_(new QTextEdit), closeButton_(new QToolButton)
{
    setObjectName(QStringLiteral("PanelPostProblem"));
    setFixedWidth(kWidth);
    SetSunkenPanelFrame(*this);
    setToolTip(QStringLiteral("Постановка исходной задачи"));

    richEdit_->setObjectName(QStringLiteral("RichEdit"));
    richEdit_->setReadOnly(true);
    richEdit_->setFrameShape(QFrame::NoFrame);
    richEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    richEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette buttonColoured = richEdit_->palette();
    // The text area takes the palette's button colour as its background.
    buttonColoured.setColor(QPalette::Base, buttonColoured.color(QPalette::Button));
    richEdit_->setPalette(buttonColoured);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    // The layout makes the title bar and the editor children of the panel, which then owns them.
    layout->addWidget(NewTitleBar(closeButton_));
    layout->addWidget(richEdit_, 1);

    connect(closeButton_, &QToolButton::clicked, this, &StatementPanel::CloseClicked);
}

void StatementPanel::Clear() { richEdit_->clear(); }

bool StatementPanel::ShowStatement(const QString& file, const StatementValues& values)
{
    const std::optional<RichDocument> document = ReadRtfFile(QFile::encodeName(file).toStdString());
    // Nothing has been touched yet, so a file that cannot be read leaves the former statement on
    // show.
    if (!document)
        return false;
    RenderRichDocument(*document, *richEdit_->document());
    // The adapter works on the editor's own document, so it comes after the rendering, and the
    // values appear without another copy.
    TextDocumentLines lines(*richEdit_->document());
    FillStatement(lines, values);
    return true;
}

}  // namespace teplo
