# Bash completion for pellastrovin: its options, directories after -C and --directory, and
# today and the type codes among the operands of --add.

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
  # Among the operands after --add: today for DATE, the codes for TYPE, nothing to offer for the
  # numbers and the aircraft.
  local index word operand=-1
  for ((index = 1; index < COMP_CWORD; index++)); do
    word=${COMP_WORDS[index]}
    if ((operand > 0)) || { ((operand == 0)) && [[ $word != -* ]]; }; then
      ((operand++))
    elif [[ $word == --add ]]; then
      operand=0
    elif [[ $word == -C || $word == --directory || $word == --on || $word == --warn ]]; then
      [[ ${COMP_WORDS[index + 1]} == = ]] && ((index++))
      ((index++))
    fi
  done
  if ((operand > 0)) || { ((operand == 0)) && [[ $current != -* ]]; }; then
    case $operand in
      0) mapfile -t COMPREPLY < <(compgen -W "today" -- "$current") ;;
      3) mapfile -t COMPREPLY < <(compgen -W "GRT SIM ACT" -- "$current") ;;
      *) COMPREPLY=() ;;
    esac
    return
  fi
  local options="-C --directory --status --json --warn --history --month --on --lint --add -n"
  options+=" --dry-run -h --help -V --version"
  mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
}

complete -F _pellastrovin pellastrovin
