// The program's entry.
#include "app/program_run.h"

int main() { return pellastrovin::runProgram(); }
