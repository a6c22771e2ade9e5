"""Runs a command as the terminal's foreground job, the way a job-control shell does, so that a
stop signal really stops it; waits through stops until it ends, and exits with its status."""

import os
import signal
import sys


def main():
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    terminal = os.open("/dev/tty", os.O_RDWR)
    child = os.fork()
    if child == 0:
        os.setpgid(0, 0)
        os.tcsetpgrp(terminal, os.getpgrp())
        # As a job-control shell starts its jobs: the stop signals at their default, whatever
        # this process inherited (a tmux pane's shell has SIGTTIN and SIGTTOU ignored).
        for number in (signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU):
            signal.signal(number, signal.SIG_DFL)
        os.execvp(sys.argv[1], sys.argv[1:])
    try:
        os.setpgid(child, child)
    except PermissionError:
        pass  # the child ran ahead and made its own group before its exec, as it does first
    while True:
        _, status = os.waitpid(child, os.WUNTRACED)
        if not os.WIFSTOPPED(status):
            break
    os.tcsetpgrp(terminal, os.getpgrp())
    if os.WIFSIGNALED(status):
        sys.exit(128 + os.WTERMSIG(status))
    sys.exit(os.WEXITSTATUS(status))


if __name__ == "__main__":
    main()
