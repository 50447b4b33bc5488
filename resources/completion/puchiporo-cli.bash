# bash completion for puchiporo-cli: its options, the values of those that
# take a list, and tune files and folders.
_puchiporo_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--rate=2": bash splits the "=" off into a word of its own.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    local words=
    case $prev in
    --channels) words='1 2' ;;
    --rate) words='8820 11025 22050 44100 48000' ;;
    --format) words='wav flac ogg opus mp3' ;;
    --bits) words='8 16' ;;
    --section) words='0 1 2' ;;
    --length | --fade-out)
        [[ $prev == --length ]] && words='whole loops: seconds:' || words='none before: after:'
        mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
        # "loops:" is followed by its number, "whole" by the next word.
        if [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == *: ]]; then
            compopt -o nospace
        fi
        return
        ;;
    --output-folder)
        compopt -o filenames
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
        return
        ;;
    --existing) words='increment skip overwrite' ;;
    -o | --output | --settings | --log)
        compopt -o filenames
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
        ;;
    --chunk | --fade-in | --volume | --no-name-text | --quality | -j)
        COMPREPLY=()
        return
        ;;
    *)
        if [[ $cur != -* ]]; then
            compopt -o filenames
            mapfile -t COMPREPLY < <(compgen -d -- "$cur"
                compgen -f -X '!*.ptcop' -- "$cur"
                compgen -f -X '!*.pttune' -- "$cur")
            return
        fi
        words='--channels --rate --bits --chunk --length --fade-out --fade-in --output-folder
            --volume --song-name --no-name-text --format --loop-points --split-loop --tags
            --section --settings -o --output --existing --quality --log -j -q --quiet -v
            --verbose -h --help --version'
        ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
}
complete -F _puchiporo_cli puchiporo-cli
