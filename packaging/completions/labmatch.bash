# bash completion for labmatch; every option the command line knows is here
# (tests/packaging checks it against the parser's own lists).
_labmatch()
{
    local cur prev words cword
    _init_completion || return

    local commands="compare report list standard check trials watch defaults help"
    local documents='@(cxf|CXF|xml|XML|mxf|MXF|txt|TXT|ti1|ti2|ti3|cie|CIE|it8|IT8|cgats|CGATS)'
    local choices="--metric --illuminant --observer --condition"
    local comparing="--tolerance --reference-patch --sample-patch --pairing --strict --illuminants --mi-metric --mi-tolerance"

    case $prev in
        --metric | --mi-metric) COMPREPLY=($(compgen -W "cmc cmc:2:1 cmc:1:1 de00 de94 de94t de76" -- "$cur")); return ;;
        --illuminant) COMPREPLY=($(compgen -W "D50 D65 D55 D75 A C F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12" -- "$cur")); return ;;
        --observer) COMPREPLY=($(compgen -W "2 10" -- "$cur")); return ;;
        --pairing) COMPREPLY=($(compgen -W "name order reference" -- "$cur")); return ;;
        --indices) COMPREPLY=($(compgen -W "whiteness tint yellowness yellowness-e313 yellowness-d1925" -- "$cur")); return ;;
        --language) COMPREPLY=($(compgen -W "en de" -- "$cur")); return ;;
        -o | --output) _filedir pdf; return ;;
        --report-dir) _filedir -d; return ;;
        --database) COMPREPLY=($(compgen -W "sqlite: postgresql://" -- "$cur")); return ;;
        --standard) return ;;
        --illuminants | --mi-tolerance | --tolerance | --reference-patch | --sample-patch | --condition | --title | --job | --customer | --operator | --note | --patch | --since | --until | --trial) return ;;
    esac

    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            compare | report | list | standard | check | trials | watch | defaults | help) command=${words[i]}; break ;;
        esac
    done

    local options
    case $command in
        compare) options="$comparing --each --json --csv --cgats $choices --help -h --" ;;
        report) options="$comparing -o --output --title --job --customer --operator --note --language --indices --trial --standard --database $choices --help -h --" ;;
        standard)
            local action="${words[i + 1]}"
            if [[ $cword -eq $((i + 1)) ]]; then
                COMPREPLY=($(compgen -W "add list show remove --help -h" -- "$cur"))
                return
            fi
            case $action in
                add) options="--patch --tolerance --illuminants --mi-metric --mi-tolerance --pairing --replace --json --database $choices --help -h --" ;;
                remove) options="--with-trials --json --database --help -h --" ;;
                *) options="--json --database --help -h --" ;;
            esac ;;
        check) options="--operator --note --json --database --help -h --" ;;
        trials) options="--since --until --json --csv --database --help -h --" ;;
        watch)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--standard --report-dir --once --operator --database --help -h --" -- "$cur"))
            else
                _filedir -d
            fi
            return ;;
        list) options="--json --cgats --indices --illuminant --observer --condition --help -h --" ;;
        defaults)
            if [[ $cword -eq $((i + 1)) ]]; then
                COMPREPLY=($(compgen -W "read write --help -h" -- "$cur"))
            elif [[ $cword -eq $((i + 2)) ]]; then
                COMPREPLY=($(compgen -W "delta_E_formula illuminant observer delta_E_CMC_tolerance delta_E_CIE2000_tolerance delta_E_CIE1994_tolerance delta_E_CIE1976_tolerance illuminants mi_tolerance indices DisplayICCProfilePath report_title report_job report_customer report_operator database" -- "$cur"))
            fi
            return ;;
        help) COMPREPLY=($(compgen -W "$commands --help -h" -- "$cur")); return ;;
        *)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--help -h --version --" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "$commands" -- "$cur"))
                _filedir "$documents"
            fi
            return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    else
        _filedir "$documents"
    fi
}
complete -F _labmatch labmatch
