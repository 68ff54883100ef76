#pragma once
// The lines (paragraphs) of a shown problem statement, counted from 0: what the
// filling of the statement reads and rewrites. The panel's rich-text view is one
// implementation, a RichDocument another.

#include <string>

namespace teplo {

class StatementLines {
public:
    virtual ~StatementLines() = default;
    virtual int LineCount() const = 0;
    virtual std::string LineText(int index) const = 0;
    // Gives an existing line a new text (UTF-8); the number of lines stays.
    virtual void ReplaceLine(int index, const std::string& text) = 0;
};

}  // namespace teplo
