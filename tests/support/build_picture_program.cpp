// Linked whole into every test and benchmark: the picture child they start is the one of this
// build, not one installed, since a test program lies in a folder of its own.
#include "board/picture_program.h"

#include <QCoreApplication>

namespace {

void useBuiltPictureProgram() { picture_program::use(QStringLiteral(TRIVIADA_PICTURE_PROGRAM)); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(useBuiltPictureProgram)
