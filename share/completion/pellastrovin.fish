# Fish completion for pellastrovin: its options, less those that cannot go with what is already
# given, directories after -C and --directory, today's date after --on, files and directories
# for the LOG operands, and today and the type codes among the operands of --add.

# After --help or --version nothing more can be given.
set -l ended '__fish_seen_argument -s h -l help -s V -l version'
complete -c pellastrovin -f
# Files and directories for a LOG, but as the value of an option.
complete -c pellastrovin -n "not $ended; and not __fish_seen_argument -l add; and not __fish_prev_arg_in -C --directory --warn --on" -F
# The directory is the token without the option when it is joined to it (-CDIR, --directory=DIR).
complete -c pellastrovin -s C -l directory -x -d 'Run as if started in DIR' -n "not $ended" \
    -a '(__fish_complete_directories (commandline -ct | string replace -r -- "^(-C|--directory=)" ""))'
complete -c pellastrovin -l status -d 'Print the answer as plain lines' \
    -n "not $ended; and not __fish_seen_argument -l status -l json -l history -l month -l lint -l add -s n -l dry-run"
complete -c pellastrovin -l json -d 'Print the answer as one JSON object' \
    -n "not $ended; and not __fish_seen_argument -l json -l status -l lint -l add -s n -l dry-run"
complete -c pellastrovin -l warn -x -d 'With --status, --json or --history: exit 2 when current for fewer than DAYS more days' \
    -n "not $ended; and not __fish_seen_argument -l warn -l lint -l add -s n -l dry-run"
complete -c pellastrovin -l history -d 'List the periods current and lapsed' \
    -n "not $ended; and not __fish_seen_argument -l history -l status -l lint -l add -s n -l dry-run"
complete -c pellastrovin -l month -d 'With --history: list every month instead' \
    -n "not $ended; and not __fish_seen_argument -l month -l status -l lint -l add -s n -l dry-run"
# (Its date is offered with the same condition, so it cannot exclude --on itself.)
complete -c pellastrovin -l on -x -d 'Evaluate the log as if today were DATE (YYYY-MM-DD)' \
    -n "not $ended" -a '(date +%Y-%m-%d)'
complete -c pellastrovin -l lint -d 'Name the lines of the log that stop the run or count otherwise' \
    -n "not $ended; and not __fish_seen_argument -l lint -l status -l json -l history -l month -l warn -l add -s n -l dry-run"
complete -c pellastrovin -l add -d 'Add DATE HOURS APPROACHES TYPE [AIRCRAFT] at the end of the log' \
    -n "not $ended; and not __fish_seen_argument -l add -l status -l json -l history -l month -l lint -l warn"
complete -c pellastrovin -s n -l dry-run -d 'With --add: print the line it would add; write nothing' \
    -n "not $ended; and not __fish_seen_argument -s n -l dry-run -l status -l json -l history -l month -l lint -l warn"

# Which operand of --add the word being completed is: 1 for DATE, 4 for TYPE; nothing before
# --add. Options may come between --add and DATE.
function __pellastrovin_add_operand
    set -l seen 0
    set -l operand 0
    set -l skip 0
    for word in (commandline -opc)[2..-1]
        if test $skip -eq 1
            set skip 0
        else if test $seen -eq 1; and begin; test $operand -gt 0; or not string match -q -- '-*' $word; end
            set operand (math $operand + 1)
        else if test "$word" = --add
            set seen 1
        else if contains -- $word -C --directory --on --warn
            set skip 1
        end
    end
    test $seen -eq 1; and echo (math $operand + 1)
end
complete -c pellastrovin -n 'test "$(__pellastrovin_add_operand)" = 1' -a today -d 'The day flown, or YYYY-MM-DD'
complete -c pellastrovin -n 'test "$(__pellastrovin_add_operand)" = 4' -a 'GRT SIM ACT' -d 'Type code'

# The usage and the version go with no mode: offered while none is given.
set -l modes '__fish_seen_argument -l status -l json -l history -l month -l lint -l warn -l add -s n -l dry-run'
complete -c pellastrovin -s h -l help -d 'Print the usage' -n "not $ended; and not $modes"
complete -c pellastrovin -s V -l version -d 'Print the version' -n "not $ended; and not $modes"
