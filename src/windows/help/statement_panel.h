#pragma once
// The problem-statement panel at the left edge of the main window: a title bar with a close
// button over a read-only rich-text view that shows the statement filled with the values of
// an experiment.

#include "statement/rich_document.h"
#include "statement/statement_filler.h"
#include "statement/statement_lines.h"

#include <QFrame>
#include <QString>
#include <QStringList>

class QTextDocument;
class QTextEdit;
class QToolButton;

namespace teplo {

// Where this program looks for "opt/Problem.rtf" (statement/statement_file.h), as Qt strings.
QStringList StatementFileCandidates();
// The first candidate that is a file, as an absolute path; empty if none.
QString FindStatementFile(const QStringList& candidates);

// The blocks of a text document as statement lines.
class TextDocumentLines final : public StatementLines {
public:
    explicit TextDocumentLines(QTextDocument& document) : document_(document) {}
    int LineCount() const override;
    std::string LineText(int index) const override;
    // The start the new text shares with the old keeps its formats; the rest takes the format
    // at the point where the texts part. An index outside the document changes nothing.
    void ReplaceLine(int index, const std::string& text) override;

private:
    QTextDocument& document_;
};

// Replaces the content of the text document by the paragraphs of a rich document.
void RenderRichDocument(const RichDocument& source, QTextDocument& target);

class StatementPanel final : public QFrame {
    Q_OBJECT

public:
    static constexpr int kWidth = 209;

    explicit StatementPanel(QWidget* parent = nullptr);

    QTextEdit* RichEdit() const { return richEdit_; }
    QToolButton* SpeedBtnClosePanel() const { return closeButton_; }

    void Clear();
    // Shows the statement of the file filled with the values; false, with the view unchanged,
    // when the file cannot be read.
    bool ShowStatement(const QString& file, const StatementValues& values);

signals:
    // The "X" button of the title bar.
    void CloseClicked();

private:
    QTextEdit* richEdit_;
    QToolButton* closeButton_;
};

}  // namespace teplo
