#pragma once
// The paragraphs of a RichDocument as statement lines. A replaced line keeps the
// runs of the text it shares at its start with the new text; the rest takes the
// format at the point where the texts part (for an empty line, its mark's format).

#include "statement/rich_document.h"
#include "statement/statement_lines.h"

namespace teplo {

class DocumentLines final : public StatementLines {
public:
    explicit DocumentLines(RichDocument& document) : document_(document) {}
    int LineCount() const override;
    std::string LineText(int index) const override;
    // An index outside the document changes nothing.
    void ReplaceLine(int index, const std::string& text) override;

private:
    RichDocument& document_;
};

}  // namespace teplo
