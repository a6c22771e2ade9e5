# Bash completion for pellastrovin: its options, less those that cannot go with what is already
# given, directories after -C and --directory, today's date after --on, files and directories
# for the LOG operands, and today and the type codes among the operands of --add.

# The long options; the program takes any unambiguous abbreviation of them.
_pellastrovin_long_options="--directory --status --json --warn --history --month --on --lint"
_pellastrovin_long_options+=" --add --dry-run --help --version"

# Sets _pellastrovin_name to the option that `word` names, in full ("--stat" is --status,
# "-CDIR" and "--warn=30" are -C and --warn), or to the word itself when it names none.
_pellastrovin_name_of() {
  local word=${1%%=*} name matches=()
  _pellastrovin_name=$word
  case $word in
    -h) _pellastrovin_name=--help ;;
    -V) _pellastrovin_name=--version ;;
    -n) _pellastrovin_name=--dry-run ;;
    -C*) _pellastrovin_name=--directory ;;
    --?*)
      for name in $_pellastrovin_long_options; do
        [[ $name == "$word" ]] && matches=("$name") && break
        [[ $name == "$word"* ]] && matches+=("$name")
      done
      ((${#matches[@]} == 1)) && _pellastrovin_name=${matches[0]}
      ;;
  esac
}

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
  _pellastrovin_name_of "$previous"
  case $previous in -*) previous=$_pellastrovin_name ;; esac
  case $previous in
    -C | --directory)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$current")
      return
      ;;
    --on)
      local today
      printf -v today '%(%Y-%m-%d)T' -1
      mapfile -t COMPREPLY < <(compgen -W "$today" -- "$current")
      return
      ;;
    --warn)
      COMPREPLY=()  # a number of days
      return
      ;;
  esac
  local index word
  # Among the operands after --add: today for DATE, the codes for TYPE, nothing to offer for the
  # numbers and the aircraft. Options may come between --add and DATE.
  local operand=-1
  for ((index = 1; index < COMP_CWORD; index++)); do
    word=${COMP_WORDS[index]}
    _pellastrovin_name_of "$word"
    if ((operand > 0)) || { ((operand == 0)) && [[ $word != -* ]]; }; then
      ((operand++))
    elif [[ $_pellastrovin_name == --add ]]; then
      operand=0
    elif [[ $_pellastrovin_name == --directory || $_pellastrovin_name == --on ||
            $_pellastrovin_name == --warn ]] && [[ $word != -C?* && $word != *=* ]]; then
      [[ ${COMP_WORDS[index + 1]-} == = ]] && ((index++))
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
  # The options already given, in full; the value of one that takes a value is skipped.
  local given=" "
  for ((index = 1; index < COMP_CWORD; index++)); do
    word=${COMP_WORDS[index]}
    [[ $word == -* ]] || continue
    _pellastrovin_name_of "$word"
    given+="$_pellastrovin_name "
    case $_pellastrovin_name in
      --directory | --warn | --on)
        [[ $word == -C?* || $word == *=* ]] && continue
        # "--warn 30", or "--warn=30" as bash splits it: "--warn" "=" "30".
        [[ ${COMP_WORDS[index + 1]-} == = ]] && ((index++))
        ((index++))
        ;;
    esac
  done
  # What each option cannot go with: the other modes, and itself once given (but -C).
  local -A conflicts=(
    [--status]="--status --json --history --month --lint --add --dry-run --help --version"
    [--json]="--json --status --lint --add --dry-run --help --version"
    [--history]="--history --status --lint --add --dry-run --help --version"
    [--lint]="--lint --status --json --history --month --warn --add --dry-run --help --version"
    [--warn]="--warn --lint --add --dry-run --help --version"
    [--month]="--month --status --lint --add --dry-run --help --version"
    [--add]="--add --status --json --history --month --lint --warn --help --version"
    [--dry-run]="--dry-run --status --json --history --month --lint --warn --help --version"
    [--on]="--on"
    [--help]="*"
    [--version]="*"
  )
  # A LOG: a log's file or a directory holding one; none after --help or --version.
  if [[ $current != -* ]]; then
    [[ $given == *" --help "* || $given == *" --version "* ]] && return
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$current")
    return
  fi
  local options="-C --directory --status --json --warn --history --month --on --lint --add -n"
  options+=" --dry-run -h --help -V --version"
  local option offered=() conflict
  for option in $options; do
    _pellastrovin_name_of "$option"
    for conflict in "${!conflicts[@]}"; do
      [[ $given == *" $conflict "* ]] || continue
      [[ ${conflicts[$conflict]} == "*" || " ${conflicts[$conflict]} " == *" $_pellastrovin_name "* ]] &&
        continue 2
    done
    offered+=("$option")
  done
  mapfile -t COMPREPLY < <(compgen -W "${offered[*]}" -- "$current")
}

complete -F _pellastrovin pellastrovin
