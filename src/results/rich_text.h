#pragma once
// A rich document (the problem statement) written into a Qt text document, paragraph by
// paragraph with their alignment and the format of every run.

#include "statement/rich_document.h"

class QTextCursor;

namespace teplo {

// From the cursor on: the first paragraph goes into the cursor's block, each further one
// into a block of its own.
void InsertRichDocument(QTextCursor& cursor, const RichDocument& source);

}  // namespace teplo
