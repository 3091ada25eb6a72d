#pragma once

// The command line of the kesta program (beyond the classic window, which
// takes none): `kesta [FILE.KVD]`, `kesta --help`, `kesta --version`.
//
// main() reads it twice: once before any window exists, so that --help and
// --version print and end even without a display, and once after
// QApplication took its own options (-platform, -style ...), to find the
// project file or refuse an unknown option.

#include <QString>
#include <QStringList>

struct TProgramArguments
{
    enum class TAction
    {
        Run,     // start the window; ProjectFile may name a project to open
        Help,    // print Text on standard output and end
        Version, // print Text on standard output and end
        Error    // print Text on standard error and end with exit code 1
    };
    TAction Action = TAction::Run;
    // The project file to open at start, as an absolute path; "" for none.
    QString ProjectFile;
    QString Text;
};

// "KESTA 1.0.1.2": the program's name and version.
QString ProgramVersionText();

// Reads the arguments (the program's own name first). Relative file names
// are taken from `workingFolder`, so that a running instance that gets the
// file handed over opens the file the user meant. A "file:" URL (as some
// file managers pass) names its local file.
TProgramArguments ParseProgramArguments(const QStringList& arguments, const QString& workingFolder);
