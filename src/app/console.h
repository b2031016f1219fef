#pragma once

#include <QString>

#include <cstdio>

// Writes a text to standard output or standard error in UTF-8, at once.
void writeText(std::FILE* stream, const QString& text);
