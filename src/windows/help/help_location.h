#pragma once

#include <QString>
#include <QStringList>

namespace teplo {

// The help is a folder "help" of HTML pages whose entry page is "index.html".
inline constexpr char kHelpFolderName[] = "help";
inline constexpr char kHelpIndexPage[] = "index.html";

// Where the help folder may lie, in the order it is looked for: in the working folder,
// then beside the program, in the program folder's parent, in the installed data folder
// (statement/statement_file.h), and three levels up (the source tree of a program built in
// build-*/src/windows).
QStringList HelpFolderCandidates();

// The first candidate folder that holds the entry page, as an absolute path; empty if none.
QString FindHelpFolder(const QStringList& candidates = HelpFolderCandidates());

}  // namespace teplo
