// triviada-picture: decodes one question picture for the board, out of the board's process
// (pictures/picture_child.h).
#include "pictures/picture_child.h"

#include <QCoreApplication>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int status = pictures::runChild(app.arguments().mid(1), STDIN_FILENO, STDOUT_FILENO);
    // Nothing is left to tidy: the libraries' own ending is skipped, with whatever a hostile
    // picture may have left in them.
    _exit(status);
}
