# Bash completion for kithly-tool: its options, its commands, and each command's options and
# their values, all as the tool's own help lists them; folders for DIR and files for the
# commands that read one, such as import.
_kithly_tool() {
  local cur prev words cword split
  _init_completion -s || return

  case $prev in
    -d | --dir)
      _filedir -d
      return
      ;;
  esac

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
  # "kithly-tool [-d DIR] export [DIR] [--vcard [--vcard-version 3.0|4.0] | --ics]"
  local usage=""
  [[ -n $command ]] && usage=$("$1" "$command" --help 2>/dev/null | sed -n 's/^usage: //p')

  # The value of an option: its choices when the usage line gives them ("3.0|4.0"), nothing
  # for a value it only names ("--days N").
  if [[ -n $usage && $prev == --* ]]; then
    local value
    value=$(sed -n "s/.*$prev \([^] [|]*\(|[^] [|]*\)*\).*/\1/p" <<<"$usage")
    if [[ -n $value ]]; then
      [[ $value =~ ^[A-Z]+$ ]] || COMPREPLY=($(compgen -W "${value//|/ }" -- "$cur"))
      return
    fi
  fi
  $split && return

  if [[ $cur == -* ]]; then
    local options='--dir= --help --version'
    [[ -n $usage ]] && options+=" $(grep -o -- '--[a-z][a-z-]*' <<<"$usage")"
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    return
  fi

  if [[ -z $command ]]; then
    local commands
    commands=$("$1" --help 2>/dev/null | sed -n 's/^  \([a-z][a-z-]*\) \[DIR\].*/\1/p')
    COMPREPLY=($(compgen -W "$commands" -- "$cur"))
  elif [[ $usage =~ \[DIR\]( \[|$) ]]; then
    _filedir -d  # the command takes no file
  else
    _filedir
  fi
}
complete -F _kithly_tool kithly-tool
