#pragma once
// What the lab report prints at most, whatever the experiment and the statement hold, so that
// it stays some dozens of pages, laid out in time linear in what it is given: a text cut short
// says how long it was, a table how many rows it had. Standard library only.

#include "statement/rich_document.h"
#include "statement/statement_filler.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace teplo {

inline constexpr std::size_t kMostReportParameters = 1000;
inline constexpr std::size_t kMostReportText = 2000;  // characters of a function's or a box's text
inline constexpr std::size_t kMostReportName = 100;   // of a parameter's name or value
inline constexpr std::size_t kMostStatementCharacters = 20000;
inline constexpr double kMostStatementFontSize = 36;  // points
// More pages than this the report does not print: it fails, and says so.
inline constexpr int kMostReportPages = 300;

// The number of characters of a UTF-8 text.
std::size_t Characters(std::string_view text);

// The text whole, or its first `most` characters with "… (показаны первые most из N знаков)".
std::string ReportText(std::string_view text, std::size_t most);

// Each text of the values within kMostReportText.
StatementValues ReportValues(StatementValues values);

// The statement within kMostStatementCharacters, the end of each paragraph counted as one, its
// letters no larger than kMostStatementFontSize. Returns the characters it had, counted so.
std::size_t BoundStatement(RichDocument& document);

}  // namespace teplo
