#pragma once
// The shell's "execute": opens a document, folder or address with the desktop's handler, or
// starts a program with a list of arguments. Nothing goes through a command shell: the program
// receives exactly the arguments given, so no argument can start another command.
#include <QString>
#include <QStringList>

class QWidget;

namespace win {

// Return values below 33 are errors, as the shell gives them.
enum : int {
    SE_ERR_FNF = 2,          // the file does not exist
    SE_ERR_PNF = 3,          // the working folder does not exist
    SE_ERR_ACCESSDENIED = 5, // the program could not be started
    SE_ERR_NOASSOC = 31,     // no handler for this operation or this kind of file
    SE_OK = 42,              // any value above 32 means success
};

enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1 };

// operation: "" or "open" (also "edit" and "explore", which this desktop treats as opening);
// any other operation answers SE_ERR_NOASSOC. file: a program (a path, or a name found on the
// program search path), a document, a folder or an address with a scheme (http:, mailto: ...).
// A program is started detached in directory (the current folder when empty) with arguments;
// documents, folders and addresses go to the desktop's handler, which takes no arguments.
// The owner and the show command have no effect on this desktop.
// The executable program of that name in the absolute folders of PATH; empty when there is none.
// A relative or empty entry of PATH would stand for the current folder and is passed over.
QString ProgramOnSearchPath(const QString &name);

int ShellExecute(QWidget *owner, const QString &operation, const QString &file,
                 const QStringList &arguments, const QString &directory, int showCommand);

} // namespace win
