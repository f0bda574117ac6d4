// Import Statement (command 150, Ctrl+T): the open month saved or its
// changes declined, a bank statement chosen (OFX, QFX or CSV), read and
// matched against the account's year as the companion command's dry run
// does, shown in the preview (dialog 180), and the matches and lines the
// user ticked committed as one set; the open month and the balance then
// shown as the files hold them.
//
// Does not: match or write on its own (cli/statement_import.h and
// statement/import_preview.h do), or run without an open account (the
// item is grayed then).
#pragma once

class QFWindow;

void ImportStatementCommand(QFWindow* frame);
// The same for a statement already chosen (a host path), as "Open With"
// hands one to the program.
void ImportStatementFile(QFWindow* frame, const char* statementHostPath);
