/*
 * Passes the arguments on and returns the resulting exit status.
 */
#include "app/module1_main.h"

int main(int argc, char** argv) { return Модуль1::Main(argc, argv); }
