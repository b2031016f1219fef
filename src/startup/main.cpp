/*
 * Hands the arguments to Модуль1::Main and returns its exit code.
 */
#include "startup/module1.h"

int main(int argc, char** argv) { return Модуль1::Main(argc, argv); }
