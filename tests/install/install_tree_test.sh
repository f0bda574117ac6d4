#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree with the
# desktop's own tools: the desktop entry, the AppStream metadata, the icons,
# the account file's MIME type, the manual page and the documents.
# Usage: install_tree_test.sh CMAKE BUILD_DIR SOURCE_DIR VERSION
cmake_command=$1 build=$2 source=$3 version=$4
. "$(dirname "$0")/checks.sh"

id=org.quillfen.Quillfen
type=application/x-quillfen-account
prefix=$scratch/prefix
share=$prefix/share
if ! out=$("$cmake_command" --install "$build" --prefix "$prefix" 2>&1); then
  fail "cmake --install" "$out"
  exit 1
fi
ok "cmake --install into $prefix"

# The program.
check "the program is executable" test -x "$prefix/bin/quillfen"
same "--version gives the project's version" "Quillfen $version" "$("$prefix/bin/quillfen" --version)"

# The desktop entry.
desktop=$share/applications/$id.desktop
quiet "desktop-file-validate" desktop-file-validate "$desktop"
same "Exec passes one file" "quillfen %f" "$(desktop_value "$desktop" Exec)"
same "MimeType names the account type and the statements" \
  "$type;application/x-ofx;application/vnd.intu.qfx;text/csv;" "$(desktop_value "$desktop" MimeType)"
same "Icon names the program's icon" "$id" "$(desktop_value "$desktop" Icon)"

# The AppStream metadata, alone and with the desktop entry it launches.
metainfo=$share/metainfo/$id.metainfo.xml
check "appstreamcli validate" appstreamcli validate --no-net "$metainfo"
check "appstreamcli validate-tree" appstreamcli validate-tree --no-net "$prefix"
same "the release is the project's version" "$version" \
  "$(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$metainfo")"
same "the metadata provides the account type" "$type" \
  "$(xmllint --xpath 'string(/component/provides/mediatype)' "$metainfo")"
same "the licence is GPL-3.0-or-later" "GPL-3.0-or-later" \
  "$(xmllint --xpath 'string(/component/project_license)' "$metainfo")"
shots=$(xmllint --xpath '/component/screenshots/screenshot/image/text()' "$metainfo" | tr ' ' '\n' | grep . || true)
if [ -z "$shots" ]; then fail "the metadata shows screenshots"; fi
for url in $shots; do
  check "screenshot ${url##*/} is one of docs/" test -f "$source/docs/${url##*/}"
done

# The icons: a PNG of each size for the program and for its account files,
# and the scalable drawing.
for size in 16 22 24 32 48 64 128 256; do
  for icon in apps/$id mimetypes/${type//\//-}; do
    png=$share/icons/hicolor/${size}x$size/$icon.png
    same "icon ${size}x$size/$icon.png is a PNG of that size" "$size $size" "$(png_size "$png")"
  done
done
for icon in apps/$id mimetypes/${type//\//-}; do
  svg=$share/icons/hicolor/scalable/$icon.svg
  quiet "scalable/$icon.svg is well-formed XML" xmllint --noout "$svg"
  check "scalable/$icon.svg renders" rsvg-convert --width=48 --height=48 --output="$scratch/svg.png" "$svg"
  same "scalable/$icon.svg renders to 48x48" "48 48" "$(png_size "$scratch/svg.png")"
done

# The MIME type: valid, and the database built from it maps account file
# names of either case to it, and nothing else.
mime_xml=$share/mime/packages/$id.xml
check "the MIME package is valid" xmllint --noout --relaxng "$(dirname "$0")/shared-mime-info.rng" "$mime_xml"
check "the install refreshed the prefix's MIME and menu caches" \
  test -f "$share/mime/mime.cache" -a -f "$share/applications/mimeinfo.cache"
quiet "update-mime-database" env XDG_DATA_DIRS="$share" XDG_DATA_HOME="$scratch/data-home" \
  update-mime-database "$share/mime"
mkdir -p "$scratch/files"
for name in HOME.QFN home.qfn Home.Qfn notes.txt home.qfn.bak; do
  printf 'Jane Doe\r\n1 Main St\r\nSpringfield IL 62701\r\n25000\r\n' >"$scratch/files/$name"
  found=$(XDG_DATA_DIRS="$share" XDG_DATA_HOME="$scratch/data-home" \
    gio info -a standard::content-type "$scratch/files/$name" | sed -n 's/.*standard::content-type: //p')
  case $name in
    *.txt | *.bak) [ "$found" != "$type" ] && ok "$name is not an account file ($found)" ||
      fail "$name is not an account file" "found $found" ;;
    *) same "$name is an account file" "$type" "$found" ;;
  esac
done

# Bank statements of either case are the statement types "Open With" offers
# the program for.
for name in JANUARY.OFX january.ofx January.qfx; do
  printf 'OFXHEADER:100\r\n' >"$scratch/files/$name"
  found=$(XDG_DATA_DIRS="$share" XDG_DATA_HOME="$scratch/data-home" \
    gio info -a standard::content-type "$scratch/files/$name" | sed -n 's/.*standard::content-type: //p')
  case $name in
    *.qfx) same "$name is a QFX statement" "application/vnd.intu.qfx" "$found" ;;
    *) same "$name is an OFX statement" "application/x-ofx" "$found" ;;
  esac
done

# The manual page renders without a warning, for this version.
page=$share/man/man1/quillfen.1.gz
if out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >"$scratch/man.txt") && [ -z "$out" ]; then
  ok "man renders quillfen.1 without a warning"
else
  fail "man renders quillfen.1 without a warning" "$out"
fi
check "the page names the program" grep -q "quillfen - personal check register" "$scratch/man.txt"
check "the page carries the version" grep -q "Quillfen $version" "$scratch/man.txt"

# The documents.
docs=$share/doc/quillfen
check "README.md is installed" cmp "$source/README.md" "$docs/README.md"
check "LICENSE is the GPL-3 text" cmp /usr/share/common-licenses/GPL-3 "$docs/LICENSE"
check "the copyright file is machine-readable" \
  grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$docs/copyright"
same "the changelog is of this version" "quillfen ($version) unstable; urgency=medium" \
  "$(gzip -dc "$docs/changelog.gz" | head -n 1)"
