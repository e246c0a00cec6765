#!/bin/sh
# Checks of the install, one per call:
#
#   install_checks.sh CHECK BUILD VERSION
#
# Each installs the build into a fresh temporary DESTDIR under the prefix
# /usr, as the Debian package does, and checks one thing: the file list, the
# desktop entry, the AppStream data, the manual page, the command line, the
# Debian package, the libraries the program loads only when it needs them,
# or the program started from its desktop entry's Exec line.
# Nothing is installed outside the temporary folder. Exits non-zero with a
# message on the first fault.
set -u
check=$1 build=$2 version=$3
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
xvfb_pid="" clock_pid=""
# The clock ends before its X server, so it does not report a lost display.
cleanup() {
    if [ -n "$clock_pid" ]; then
        kill "$clock_pid" 2>/dev/null
        wait "$clock_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

root=$work/root
share=$root/usr/share
entry=$share/applications/teklo.desktop
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"

# The libraries the program loads with dlopen only when it needs them, one
# "Debian package|library file" a line: teklo's package depends on each
# package, each package is the one that holds its file, and the program
# does not load the file at start.
loaded_libraries='libsm6|libSM.so.6
libice6|libICE.so.6
libjpeg62-turbo|libjpeg.so.62
libxrandr2|libXrandr.so.2
libharfbuzz0b|libharfbuzz.so.0
libfribidi0|libfribidi.so.0'

# Every file the install puts in place, relative to the prefix.
expected_files() {
    cat <<'LIST'
bin/teklo
share/applications/teklo.desktop
share/doc/teklo/changelog.gz
share/doc/teklo/copyright
share/icons/hicolor/16x16/apps/teklo.png
share/icons/hicolor/32x32/apps/teklo.png
share/icons/hicolor/48x48/apps/teklo.png
share/icons/hicolor/scalable/apps/teklo.svg
share/man/man1/teklo.1.gz
share/metainfo/teklo.metainfo.xml
LIST
}

# entry_value KEY: the value of KEY in the installed desktop entry.
entry_value() { sed -n "s/^$1=//p" "$entry"; }

check_file_list() {
    (cd "$root/usr" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$work/got"
    expected_files | LC_ALL=C sort >"$work/want"
    diff -u "$work/want" "$work/got" || fail "the installed files differ from the list"
    [ -x "$root/usr/bin/teklo" ] || fail "bin/teklo is not executable"
    for size in 16 32 48; do
        file -b "$share/icons/hicolor/${size}x$size/apps/teklo.png" |
            grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" ||
            fail "the ${size}x$size icon is not an RGBA PNG of its size"
    done
    cmp -s "$share/icons/hicolor/scalable/apps/teklo.svg" \
        "$(dirname "$0")/../../art/pictures/teklo.svg" ||
        fail "the scalable icon is not the committed art/pictures/teklo.svg"
}

check_desktop_entry() {
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate reports: $out"
    while IFS='|' read -r key value; do
        [ "$(entry_value "$key")" = "$value" ] ||
            fail "$key is '$(entry_value "$key")', expected '$value'"
    done <<'KEYS'
Type|Application
Name|Teklo Годинник
Exec|teklo
Icon|teklo
Terminal|false
Categories|Utility;Clock;
StartupWMClass|Teklo
KEYS
    for key in 'Comment' 'Comment\[en\]' 'Keywords'; do
        [ -n "$(entry_value "$key")" ] || fail "the entry has no $key"
    done
    # The program does not complete startup notification, so the entry must
    # not promise it.
    [ -z "$(entry_value StartupNotify)" ] || fail "the entry sets StartupNotify"
}

check_metainfo() {
    metainfo=$share/metainfo/teklo.metainfo.xml
    appstreamcli validate --no-net "$metainfo" >"$work/validate" 2>&1
    # The component id follows the file names the menu entry uses ("teklo"),
    # which AppStream would rather see in reverse-DNS form; that warning
    # alone is accepted, and no error at all.
    if grep -E '^(E|W):' "$work/validate" | grep -v ' cid-desktopapp-is-not-rdns ' >/dev/null; then
        fail "appstreamcli validate: $(cat "$work/validate")"
    fi
    grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$metainfo" ||
        fail "the AppStream release is not $version"
    grep -q '<launchable type="desktop-id">teklo.desktop</launchable>' "$metainfo" ||
        fail "the AppStream data does not launch teklo.desktop"
    grep -q '<binary>teklo</binary>' "$metainfo" || fail "the AppStream data provides no binary"
    grep -q '<project_license>MIT</project_license>' "$metainfo" ||
        fail "the AppStream data names no MIT licence"
    # The package's copyright file: machine-readable, MIT for every file,
    # with the licence's text as the LICENSE file has it.
    copyright=$share/doc/teklo/copyright
    head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
        fail "the copyright file is not in the machine-readable format"
    grep -q '^License: MIT$' "$copyright" || fail "the copyright file names no MIT licence"
    # The text is the standalone licence paragraph, the file's last.
    awk '/^License: MIT$/ { start = NR } { line[NR] = $0 }
         END { for (i = start + 1; i <= NR; i++) print line[i] }' "$copyright" |
        sed 's/^ //; s/^\.$//' >"$work/licence"
    tail -n +5 "$source/LICENSE" | cmp -s - "$work/licence" ||
        fail "the copyright file's licence text differs from LICENSE: $(diff "$work/licence" "$source/LICENSE")"
    for lang in '' ' xml:lang="en"'; do
        grep -q "<summary$lang>." "$metainfo" || fail "no summary$lang"
        grep -q "<p$lang>" "$metainfo" || fail "no description$lang"
    done
}

check_manual_page() {
    page=$share/man/man1/teklo.1.gz
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/page" 2>"$work/warnings" ||
        fail "man failed: $(cat "$work/warnings")"
    [ ! -s "$work/warnings" ] || fail "man warns: $(cat "$work/warnings")"
    for heading in NAME SYNOPSIS DESCRIPTION OPTIONS SKINS 'ENDING THE CLOCK' 'TIME FORMAT' \
        ENVIRONMENT FILES 'EXIT STATUS' EXAMPLES; do
        grep -qx "$heading" "$work/page" || fail "the manual page has no $heading section"
    done
    for word in LC_ALL LC_TIME LANG TZ DISPLAY /etc/locale.conf /etc/default/locale \
        locale.conf F10 Меню Вихід Ctrl+X SIGTERM '~/.config/autostart'; do
        grep -qF -- "$word" "$work/page" || fail "the manual page does not mention $word"
    done
    grep -q "teklo $version" "$work/page" || fail "the manual page is not of version $version"
}

check_command_line() {
    program=$root/usr/bin/teklo
    out=$(env -u DISPLAY "$program" --version) || fail "--version exits $?"
    [ "$out" = "teklo $version" ] || fail "--version prints '$out'"
    # -h is --help, as users try it first; without a display, a clock that
    # started instead would end with 1.
    for option in --help -h; do
        out=$(env -u DISPLAY "$program" "$option") || fail "$option exits $?"
        printf '%s\n' "$out" | grep -q '^Usage: teklo ' || fail "$option prints '$out'"
    done
    # Any other argument is ignored: without a display the clock still ends
    # with its usual exit status and message.
    env -u DISPLAY "$program" --no-such-option 2>"$work/stderr" >/dev/null
    status=$?
    [ "$status" -eq 1 ] || fail "an unknown argument without a display exits $status, not 1"
    grep -q '^teklo: ' "$work/stderr" || fail "no message without a display"
}

check_package() {
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
        fail "cpack: $(cat "$work/cpack.log")"
    arch=$(dpkg --print-architecture)
    deb=$work/package/teklo_${version}_$arch.deb
    [ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/package")"
    field() { dpkg-deb -f "$deb" "$1"; }
    while IFS='|' read -r name value; do
        [ "$(field "$name")" = "$value" ] || fail "$name is '$(field "$name")', expected '$value'"
    done <<FIELDS
Package|teklo
Version|$version
Architecture|$arch
Section|x11
Recommends|fonts-liberation2
FIELDS
    field Maintainer | grep -q '^[^<]\+ <[^@]\+@[^>]\+>$' || fail "Maintainer is '$(field Maintainer)'"
    # Found by dpkg-shlibdeps from the program's libraries, and named for
    # the libraries it loads only when it needs them.
    for library in libc6 libx11-6 libxft2; do
        field Depends | tr ',' '\n' | grep -q "^ *$library\( \|$\)" ||
            fail "Depends lacks $library: $(field Depends)"
    done
    # Named by the build, as dpkg-shlibdeps cannot see them.
    while IFS='|' read -r package file; do
        field Depends | tr ',' '\n' | grep -q "^ *$package\( \|$\)" ||
            fail "Depends lacks $package, for $file: $(field Depends)"
        holder=$(dpkg -S "*/$file" 2>/dev/null | cut -d: -f1 | sort -u)
        [ "$holder" = "$package" ] || fail "$file comes from '$holder', not from $package"
    done <<LIST
$loaded_libraries
LIST
    lines=$(field Description | wc -l)
    [ "$lines" -ge 3 ] || fail "the description has $lines lines"
    dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' |
        LC_ALL=C sort >"$work/got"
    expected_files | LC_ALL=C sort >"$work/want"
    diff -u "$work/want" "$work/got" || fail "the package's files differ from the list"
    dpkg-deb --contents "$deb" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' ||
        fail "files not owned by root"
    # Left to its publisher, the Maintainer is the one who built the package;
    # a builder with no mail address of their own (root on a host without a
    # mail domain) is named as such, and lintian rightly says that nobody
    # could write to them: that is for the publisher to set, not a fault of
    # the package.
    suppressed=
    if grep -qx 'TEKLO_MAINTAINER:STRING=' "$build/CMakeCache.txt"; then
        suppressed="--suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog,root-in-contact"
    fi
    # shellcheck disable=SC2086
    lintian --no-tag-display-limit $suppressed "$deb" >"$work/lintian" 2>&1
    if grep -E '^(E|W):' "$work/lintian" >/dev/null; then
        fail "lintian: $(cat "$work/lintian")"
    fi
}

# The libraries loaded only when needed are not linked into the program, nor
# brought in by a library it links: they take no memory where the program
# does not use them.
check_loaded_libraries() {
    program=$root/usr/bin/teklo
    readelf -d "$program" >"$work/dynamic" 2>&1 || fail "readelf: $(cat "$work/dynamic")"
    grep -q '(NEEDED)' "$work/dynamic" ||
        fail "readelf shows no NEEDED entries: $(cat "$work/dynamic")"
    ldd "$program" >"$work/ldd" 2>&1 || fail "ldd: $(cat "$work/ldd")"
    while IFS='|' read -r package file; do
        ! grep -qF "[$file]" "$work/dynamic" || fail "the program links $file (NEEDED)"
        ! grep -qF "$file" "$work/ldd" || fail "$file is loaded at start: $(cat "$work/ldd")"
    done <<LIST
$loaded_libraries
LIST
}

# Starts the installed program as a menu would, by its entry's Exec line,
# on a virtual X server, and checks that the window names itself the way
# the entry says: a taskbar groups it with the entry by WM_CLASS and labels
# it with its icon name.
check_start_from_entry() {
    command -v Xvfb >/dev/null || fail "Xvfb is not installed"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    PATH=$root/usr/bin:$PATH sh -c "exec $(entry_value Exec)" &
    clock_pid=$!
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --pid "$clock_pid" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window of the clock started by 'Exec=$(entry_value Exec)'"
    class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
    [ "$class" = "$(entry_value StartupWMClass)" ] ||
        fail "WM_CLASS class is '$class', the entry's StartupWMClass '$(entry_value StartupWMClass)'"
    icon_name=$(xprop -id "$window" _NET_WM_ICON_NAME | sed -n 's/^[^=]*= "\(.*\)"$/\1/p')
    [ "$icon_name" = "$(entry_value Name)" ] ||
        fail "the window's icon name is '$icon_name', the entry's Name '$(entry_value Name)'"
    xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (48 x 48):' ||
        fail "the window carries no 48-pixel icon"
}

case $check in
    FileList) check_file_list ;;
    DesktopEntry) check_desktop_entry ;;
    Metainfo) check_metainfo ;;
    ManualPage) check_manual_page ;;
    CommandLine) check_command_line ;;
    Package) check_package ;;
    LoadedLibraries) check_loaded_libraries ;;
    StartFromEntry) check_start_from_entry ;;
    *) fail "unknown check $check" ;;
esac
echo "$check: passed"
