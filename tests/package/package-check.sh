#!/usr/bin/env bash
# Builds and checks the Debian package; called by CTest, one part a test:
#   package-check.sh build DIR CPACK CPACKCONFIG   builds DIR/gravelynth.deb and unpacks it to DIR/root
#   package-check.sh PART DIR SOURCEDIR            PART: metadata lintian files starts completion
set -uo pipefail
part=$1 dir=$2
deb=$dir/gravelynth.deb root=$dir/root

fail() { echo "FAIL: $*" >&2; exit 1; }

case $part in
build)
    rm -rf "$dir" && mkdir -p "$dir" || fail "cannot make $dir"
    "$3" --config "$4" -G DEB -B "$dir/out" || fail "cpack failed"
    built=$(ls "$dir"/out/*.deb 2>/dev/null | head -n 1)
    [ -n "$built" ] || fail "cpack made no .deb"
    mv "$built" "$deb" && dpkg-deb -x "$deb" "$root" || fail "cannot unpack $built"
    dpkg-deb --info "$deb"
    ;;
metadata)
    src=$3
    desktop-file-validate "$root/usr/share/applications/gravelynth.desktop" || fail "desktop-file-validate"
    appstreamcli validate --no-net "$root/usr/share/metainfo/com.pendralux.Gravelynth.metainfo.xml" \
        || fail "appstreamcli validate"
    # The newest release the software centre shows is the version the programs report.
    release=$(grep -o '<release version="[^"]*"' "$root/usr/share/metainfo/com.pendralux.Gravelynth.metainfo.xml" \
        | head -n 1 | cut -d'"' -f2)
    version=$(dpkg-deb -f "$deb" Version)
    [ "$release" = "$version" ] || fail "AppStream's newest release is $release, the package is $version"
    grep -q "^Depends: .*libqt6widgets6" <(dpkg-deb -f "$deb") || fail "Depends does not name Qt Widgets"
    ;;
lintian)
    # Errors fail; the warnings kept are listed in the README's packaging section.
    out=$(lintian --allow-root --tag-display-limit 0 "$deb" 2>&1)
    echo "$out"
    if grep -q '^E:' <<<"$out"; then fail "lintian reports errors"; fi
    ;;
files)
    contents=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
    expected=(
        /usr/bin/gravelynth /usr/bin/gravelynth-cli
        /usr/share/applications/gravelynth.desktop
        /usr/share/metainfo/com.pendralux.Gravelynth.metainfo.xml
        /usr/share/icons/hicolor/scalable/apps/gravelynth.svg
        /usr/share/man/man1/gravelynth.1.gz /usr/share/man/man1/gravelynth-cli.1.gz
        /usr/share/bash-completion/completions/gravelynth-cli
        /usr/share/doc/gravelynth/copyright /usr/share/doc/gravelynth/changelog.gz
    )
    for size in 16 22 24 32 48 64 128 256; do
        expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/gravelynth.png")
    done
    missing=0
    for f in "${expected[@]}"; do
        grep -qx -- "$f" <<<"$contents" || { echo "missing: $f" >&2; missing=1; }
    done
    for f in libcarrowind.so carrowind-uninstall; do
        grep -qx -- "/usr/libexec/gravelynth/$f" <<<"$contents" || { echo "missing: $f" >&2; missing=1; }
    done
    [ $missing -eq 0 ] || fail "files missing from the package"
    ;;
starts)
    version=$(dpkg-deb -f "$deb" Version)
    for program in gravelynth gravelynth-cli; do
        out=$("$root/usr/bin/$program" --version) || fail "$program --version exits non-zero"
        [ "$out" = "$program $version" ] || fail "$program --version says '$out', expected '$program $version'"
    done
    # The uninstall step finds its library beside it, with no help from the build's paths.
    uninstall=$root/usr/libexec/gravelynth/carrowind-uninstall
    ! ldd "$uninstall" | grep -q 'libcarrowind.so => not found' || fail "carrowind-uninstall cannot find its library"
    ;;
completion)
    src=$3
    script=$root/usr/share/bash-completion/completions/gravelynth-cli
    complete_words() {
        # Completes the words given as a user would press Tab after them; prints the choices.
        bash --norc --noprofile -i -c '
            source /usr/share/bash-completion/bash_completion 2>/dev/null
            source "$1"; shift
            complete -p gravelynth-cli >/dev/null || exit 3
            COMP_WORDS=("$@"); COMP_CWORD=$(( $# - 1 )); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
            _gravelynth_cli gravelynth-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
            printf "%s\n" "${COMPREPLY[@]}"' complete "$script" "$@" 2>/dev/null
    }
    # Tab writes the longest prefix the choices share: "im" becomes "import".
    common=$(complete_words gravelynth-cli im | awk 'NR == 1 { p = $0; next }
        { while (index($0, p) != 1) p = substr(p, 1, length(p) - 1) } END { print p }')
    [ "$common" = "import" ] || fail "'gravelynth-cli im' completes to '$common', not import"
    [ "$(complete_words gravelynth-cli import x.zip --from fuel | sort | tr '\n' ' ')" = "fuelio fuelly " ] \
        || fail "--from does not complete the program names"
    [ "$(complete_words gravelynth-cli import x.csv --units mi-i)" = "mi-impgal" ] || fail "--units"
    # Every command and option the tool's help names is known to the completion.
    help=$(LC_ALL=C LANG=C "$root/usr/bin/gravelynth-cli" --help)
    commands=$(sed -n 's/^  \([a-z][a-z-]*\).*/\1/p' <<<"$help" | sort -u)
    for c in $commands; do
        grep -qw -- "$c" <<<"$(complete_words gravelynth-cli "")" || fail "the completion lacks the command $c"
    done
    for o in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
        grep -q -- "$o" "$script" || fail "the completion lacks the option $o"
    done
    ;;
*)
    fail "unknown part $part"
    ;;
esac
