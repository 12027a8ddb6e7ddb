#!/usr/bin/env bash
# The uninstall target removes what the install put in place and nothing else, as a careless
# admin or an attacker would try it: each case installs into a scratch tree of its own, changes
# the tree or the record as the case says, uninstalls and then checks that no victim file was
# touched, that every installed file the case leaves alone is gone, that each refusal is said,
# and the exit status.
# Usage: uninstall_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
build=$2
cmake=${CMAKE:-cmake}
tmp=$(mktemp -d)
record=$build/install_record.txt
source "$(dirname "$0")/developer_record.sh"
set_record_aside "$build" "$tmp"
cleanup() {
    put_record_back
    rm -rf "$tmp"
}
trap cleanup EXIT

failures=0
fail_case() {
    echo "FAIL [$case]: $*" >&2
    failures=$((failures + 1))
}

hex() { printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n'; }
unhex() { printf "$(sed 's/../\\x&/g' <<<"$1")"; }
# The paths of the record's lines of one kind, NUL-separated, as they may hold a newline.
recorded() {
    local line
    while read -r line; do
        if [[ $line == "$1 "* ]]; then
            unhex "${line##* }"
            printf '\0'
        fi
    done <"$record"
}
# The state of everything under $1 but what the install put there: path, type, size, link target
# and content hash.
snapshot() {
    local path
    while IFS= read -r -d '' path; do
        [[ -n ${is_installed[$path]:-} || -n ${is_made[$path]:-} ]] && continue
        printf '%s\t' "$path"
        stat -c '%F %s %N' -- "$path"
        if [[ -f $path ]]; then sha256sum <"$path"; fi
    done < <(find "$1" -print0 | sort -z)
}

# Cases: name | prefix | DESTDIR ('-' for none) | change | exit status | what the output says.
# Paths are relative to the case's scratch tree; a change is a function run after the install,
# with $root (DESTDIR and prefix) and $scratch set; it may add to `kept_installed` (installed
# files that must stay) and `refused` (paths the output must name as refused).
cases=(
    "czech prefix|home/jiří/.local|-|none|0"
    "é after a name of another file|appé|-|victim_app|0"
    "brackets and foreign files in made directories|p[1]x|d[ab]|foreign_files|0"
    "glob letters, spaces and ;|a*b?c [x]|dest; dir|none|0"
    "a newline|line"$'\n'"break|dest"$'\n'"dir|none|0"
    "a foreign and a hidden file in a made directory|usr|dest|foreign_in_doc|0"
    "installed files replaced by another file or changed|usr|dest|replace_binary|1"
    "an installed file replaced by a link to a victim|usr|dest|link_desktop|1"
    "a directory replaced by a link|usr|dest|link_doc_directory|1"
    "record lines pointing outside|usr|dest|record_outside|1"
    "record lines going through ..|usr|dest|record_dotdot|1"
    "uninstall twice|usr|dest|uninstall_first|1"
    "uninstall with no install|usr|dest|no_install|1"
)

none() { :; }
victim_app() {
    # Another program's file whose name is the prefix cut before its first non-ASCII letter.
    echo "another program's file" >"$scratch/tree/app"
}
foreign_files() {
    echo mine >"$root/share/mine.txt"
    mkdir "$root/bin/keepdir"
    echo keep >"$root/bin/keepdir/keep.txt"
    echo other >"$root/share/applications/other.desktop"
}
foreign_in_doc() {
    echo notes >"$root/share/doc/citac/notes.txt"
    echo hidden >"$root/share/doc/citac/.hidden"
    says+=("kept \"$root/share/doc/citac/\"")
}
replace_binary() {
    local binary=$root/bin/citac
    rm "$binary"
    echo "#!/bin/sh" >"$binary"
    # And one changed in place, its size kept.
    local metainfo=$root/share/metainfo/cz.citac.Citac.metainfo.xml
    printf X | dd of="$metainfo" bs=1 seek=10 conv=notrunc status=none
    kept_installed+=("$binary" "$metainfo")
    refused+=("$binary" "$metainfo")
}
link_desktop() {
    local desktop=$root/share/applications/cz.citac.Citac.desktop
    # The victim has the very bytes installed: only the link gives it away.
    cp "$desktop" "$scratch/victims/desktop"
    rm "$desktop"
    ln -s "$scratch/victims/desktop" "$desktop"
    kept_installed+=("$desktop")
    refused+=("$desktop")
}
link_doc_directory() {
    local doc=$root/share/doc/citac
    # The installed files, untouched, now lie outside the install, behind the link.
    mv "$doc" "$scratch/victims/doc"
    ln -s "$scratch/victims/doc" "$doc"
    local name
    for name in copyright changelog.gz screenshot.png; do
        kept_installed+=("$doc/$name")
        refused+=("$doc/$name")
    done
    refused+=("$doc/")
}
record_line() {
    local kind=$1 path=$2
    if [[ $kind == file ]]; then
        echo "file $(stat -c %s "$path") $(sha256sum <"$path" | cut -d' ' -f1) $(hex "${3:-$path}")"
    else
        echo "directory $(stat -c %d:%i "$path") $(hex "${3:-$path}")"
    fi
}
record_outside() {
    # Lines as an attacker would add them: the victims' own sizes, hashes and identities.
    echo victim >"$scratch/victims/outside.txt"
    mkdir "$scratch/victims/empty"
    record_line file "$scratch/victims/outside.txt" >>"$record"
    record_line directory "$scratch/victims/empty" >>"$record"
    echo "file 12 nonsense" >>"$record"
    # A directory of the user's inside the install, under another directory's identity.
    mkdir "$root/share/users"
    echo "directory $(stat -c %d:%i "$root/share") $(hex "$root/share/users")" >>"$record"
    refused+=("$scratch/victims/outside.txt" "$scratch/victims/empty/" "the line \"file 12 nonsense\""
        "$root/share/users/")
}
record_dotdot() {
    echo victim >"$scratch/victims/dotdot.txt"
    # Up from share/ to the scratch tree: one `..` for share and one for each part of the root.
    local below=${root#"$scratch"/} through=$root/share/.. part
    IFS=/ read -r -a parts <<<"$below"
    for part in "${parts[@]}"; do through+=/..; done
    through+=/victims/dotdot.txt
    [[ -e $through ]] || fail_case "the test's own path $through leads nowhere"
    record_line file "$scratch/victims/dotdot.txt" "$through" >>"$record"
    refused+=("$through")
}
uninstall_first() {
    "$cmake" --build "$build" --target uninstall >"$logs/first.log" 2>&1 ||
        fail_case "the first uninstall: $(cat "$logs/first.log")"
    says+=("Nothing to uninstall")
}
no_install() {
    rm -rf "$scratch/tree" "$record"
    mkdir "$scratch/tree"
    says+=("Nothing to uninstall")
}

number=0
for row in "${cases[@]}"; do
    IFS='|' read -r -d '' case prefix destdir change status <<<"$row" || true
    status=${status%$'\n'}
    number=$((number + 1))
    scratch=$tmp/$number logs=$tmp/logs$number
    mkdir "$logs"
    mkdir -p "$scratch/victims" "$scratch/tree"
    echo "-- $case"
    # What the tree held before: a directory the install adds to, with another program's file.
    install_prefix=$scratch/tree/$prefix
    [[ $destdir == - ]] && destdir_path= || destdir_path=$scratch/tree/$destdir
    root=$destdir_path$install_prefix
    rm -f "$record"
    (umask 022 && DESTDIR=$destdir_path "$cmake" --install "$build" --prefix "$install_prefix" \
        >"$logs/install.log" 2>&1) || { fail_case "install: $(cat "$logs/install.log")"; continue; }
    mapfile -d '' installed < <(recorded file)
    ((${#installed[@]} >= 17)) || fail_case "the record lists ${#installed[@]} files"
    mapfile -d '' made < <(recorded directory)
    declare -A is_installed=() is_made=()
    for file in "${installed[@]}"; do is_installed[$file]=1; done
    for directory in "${made[@]}"; do is_made[$directory]=1; done
    kept_installed=() refused=() says=()
    "$change"
    # The victims: every file made for the purpose and whatever else the tree holds.
    before=$(snapshot "$scratch")
    set +e
    "$cmake" --build "$build" --target uninstall >"$logs/uninstall.log" 2>&1
    result=$?
    set -e
    output=$(cat "$logs/uninstall.log")
    if [[ $status == 0 ]]; then
        ((result == 0)) || fail_case "the uninstall failed: $output"
    else
        ((result != 0)) || fail_case "the uninstall succeeded: $output"
    fi
    # Only the installed files may have changed (and the logs beside the tree).
    after=$(snapshot "$scratch")
    [[ $after == "$before" ]] || fail_case "a victim changed: $(diff <(echo "$before") <(echo "$after"))"
    for file in "${installed[@]}"; do
        keep=false
        for kept in "${kept_installed[@]}"; do [[ $kept == "$file" ]] && keep=true; done
        if $keep; then
            [[ -e $file ]] || fail_case "gone although refused: $file"
        elif [[ -e $file || -L $file ]]; then
            fail_case "still there: $file"
        fi
    done
    for path in "${refused[@]}"; do
        if [[ $path == the\ line* ]]; then
            grep -qF "refused $path" <<<"$output" || fail_case "no refusal of $path: $output"
        else
            grep -qF "refused to remove \"$path\"" <<<"$output" || fail_case "no refusal of $path: $output"
        fi
    done
    for text in "${says[@]}"; do
        grep -qF "$text" <<<"$output" || fail_case "does not say \"$text\": $output"
    done
    # A refused line is kept, and so is the record; once all is gone, the record is too.
    if ((${#refused[@]} > 0)); then
        [[ -e $record ]] || fail_case "the record is gone although lines were refused"
        "$cmake" --build "$build" --target uninstall >"$logs/again.log" 2>&1 &&
            fail_case "a second uninstall of the refused lines succeeded"
        again=$(snapshot "$scratch")
        [[ $again == "$after" ]] || fail_case "a second uninstall changed: $(diff <(echo "$after") <(echo "$again"))"
    elif [[ -e $record ]] && grep -q '^file ' "$record"; then
        fail_case "the record still lists files: $(cat "$record")"
    fi
    # The directories the install made are gone, but for those that hold what it did not put there.
    for directory in "${made[@]}"; do
        if [[ -d $directory && ! -L $directory && -z $(find "$directory" -mindepth 1 -print -quit) ]]; then
            fail_case "an empty directory the install made stays: $directory"
        fi
    done
done
((failures == 0)) || { echo "FAIL: $failures check(s)" >&2; exit 1; }
echo PASS
