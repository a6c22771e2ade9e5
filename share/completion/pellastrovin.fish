# Fish completion for pellastrovin: its options, and directories after -C and --directory.

complete -c pellastrovin -f
# The directory is the token without the option when it is joined to it (-CDIR, --directory=DIR).
complete -c pellastrovin -s C -l directory -x -d 'Run as if started in DIR' \
    -a '(__fish_complete_directories (commandline -ct | string replace -r -- "^(-C|--directory=)" ""))'
complete -c pellastrovin -l status -d 'Print the answer as plain lines'
complete -c pellastrovin -l json -d 'Print the answer as one JSON object'
complete -c pellastrovin -l warn -x -d 'With --status, --json or --history: exit 2 when current for fewer than DAYS more days'
complete -c pellastrovin -l history -d 'List the periods current and lapsed'
complete -c pellastrovin -l month -d 'With --history: list every month instead'
complete -c pellastrovin -l on -x -d 'Evaluate the log as if today were DATE (YYYY-MM-DD)'
complete -c pellastrovin -l lint -d 'Name the lines of the log that stop the run or count otherwise'
complete -c pellastrovin -s h -l help -d 'Print the usage'
complete -c pellastrovin -s V -l version -d 'Print the version'
