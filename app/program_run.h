// The run of the program, from taking the terminal over to giving it back.
#pragma once

namespace pellastrovin {

// Runs the program once and returns its exit status: 0 after a normal end or the end of the
// keys, the failure's number after a failure report. A signal that asks the program to end
// ends the process by that signal once the terminal is given back.
int runProgram();

}  // namespace pellastrovin
