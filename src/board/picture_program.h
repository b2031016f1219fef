#pragma once

#include <QString>

// Where the picture child's program is: beside the running program (the build folder, where
// both are built), else in the libexec folder of the tree the running program is in, else
// where the package installs it.
namespace picture_program {

QString path();
// Makes `program` the one started from now on, for a program that lies elsewhere (a test's).
void use(const QString& program);

} // namespace picture_program
