// Writes the start-up and template data files into a program folder:
//   tarvelo-datafiles <folder> [--all]
// Company templates are always refreshed; files that may hold a user's data are only made
// when missing, unless --all is given.
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QTextStream>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: tarvelo-datafiles <folder> [--all]\n";
        return 2;
    }
    try {
        schema::BuildProgramFolder(args[1], args.contains(QStringLiteral("--all")));
    } catch (const std::exception& e) {
        QTextStream(stderr) << "tarvelo-datafiles: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
