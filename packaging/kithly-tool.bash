# Bash completion for kithly-tool: its options and those of import, its commands (as its
# own --help lists them), folders for DIR and files for the commands that read one, such as
# import.
_kithly_tool() {
  local cur prev words cword split
  _init_completion -s || return

  case $prev in
    -d | --dir)
      _filedir -d
      return
      ;;
  esac
  $split && return

  local i command=""
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      -d | --dir) ((i++)) ;;
      -*) ;;
      *)
        command=${words[i]}
        break
        ;;
    esac
  done

  if [[ $cur == -* ]]; then
    local options='--dir= --help --version'
    case $command in
      import) options+=' --skip-existing --ignore-unknown --verbose' ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    return
  fi

  if [[ -z $command ]]; then
    local commands
    commands=$("$1" --help 2>/dev/null | sed -n 's/^  \([a-z][a-z-]*\) \[DIR\].*/\1/p')
    COMPREPLY=($(compgen -W "$commands" -- "$cur"))
  else
    case $command in
      check | rebuild | export | birthdays) _filedir -d ;;
      *) _filedir ;;
    esac
  fi
}
complete -F _kithly_tool kithly-tool
