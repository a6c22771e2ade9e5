# Bash completion for pellastrovin: its options, and directories after -C and --directory.

_pellastrovin() {
  local current=${COMP_WORDS[COMP_CWORD]} previous=
  ((COMP_CWORD > 0)) && previous=${COMP_WORDS[COMP_CWORD - 1]}
  # Bash splits "--directory=DIR" at the "=": the option is then the word before it.
  if [[ $current == = ]]; then
    current= previous=${COMP_WORDS[COMP_CWORD - 1]}
  elif [[ $previous == = ]] && ((COMP_CWORD > 1)); then
    previous=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  if [[ $current == -C?* ]]; then  # -CDIR, the directory joined to the option
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -P -C -d -- "${current#-C}")
    return
  fi
  case $previous in
    -C | --directory)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$current")
      return
      ;;
    --warn | --on)
      COMPREPLY=()  # a number of days, a date
      return
      ;;
  esac
  local options="-C --directory --status --json --warn --history --month --on --lint -h --help"
  options+=" -V --version"
  mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
}

complete -F _pellastrovin pellastrovin
