#!/usr/bin/env bash
# What `cmake --install` puts in place, under standard paths of the prefix:
# the program, its manual page and licence, the desktop entry that opens it
# in a terminal window the table fits, its AppStream description and its icon, all under one id;
# the description with the README's picture of the table as its screenshot
# and the play money rated, valid for appstreamcli and appstream-util.
source "$(dirname "$0")/checks.sh"
ID=io.github.blackjack_developers.blackjack

cmake -S "$SRC" -B "$WORK/build" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr >"$WORK/build.log" 2>&1 &&
  cmake --build "$WORK/build" -j 4 --target blackjack >>"$WORK/build.log" 2>&1 &&
  DESTDIR="$WORK/root" cmake --install "$WORK/build" >>"$WORK/build.log" 2>&1 || { tail -n 20 "$WORK/build.log"; exit 1; }
share="$WORK/root/usr/share"
for path in games/blackjack libexec/blackjack/blackjack-window share/man/man6/blackjack.6 share/doc/blackjack/LICENSE share/applications/$ID.desktop \
  share/metainfo/$ID.metainfo.xml share/icons/hicolor/scalable/apps/$ID.svg; do
  check "installs $path" '[ -f "$WORK/root/usr/$path" ]'
done
desktop="$share/applications/$ID.desktop"
metainfo="$share/metainfo/$ID.metainfo.xml"
[ -f "$desktop" ] && [ -f "$metainfo" ] || { finish; exit 1; }

check "the desktop entry is valid" 'desktop-file-validate "$desktop"'
window=$(sed -n 's/^Exec=//p' "$desktop")
check "the desktop entry starts the installed launcher of the game's window, with the installed icon" \
  '[ -x "$WORK/root$window" ] && grep -qx "Terminal=false" "$desktop" && grep -qx "Icon=$ID" "$desktop"'
check "the launcher opens the installed game" 'grep -q "^game=/usr/games/blackjack$" "$WORK/root$window"'
check "appstreamcli finds the description valid, pedantic" 'appstreamcli validate --pedantic --no-net "$metainfo" >"$WORK/as.log" 2>&1 || { cat "$WORK/as.log"; false; }'
check "appstream-util finds it valid" 'appstream-util validate --nonet "$metainfo" >"$WORK/au.log" 2>&1 || { cat "$WORK/au.log"; false; }'

python3 - "$metainfo" "$SRC" "$ID" <<'PY' || failures=$((failures + 1))
import os, re, struct, sys
import xml.etree.ElementTree as ET
metainfo, src, app = sys.argv[1:]
fails = 0
def check(ok, what):
    global fails
    print(("PASS " if ok else "FAIL ") + what)
    fails += not ok
root = ET.parse(metainfo).getroot()
homepage = root.findtext("url[@type='homepage']")
control = open(os.path.join(src, "debian", "control")).read()
check(homepage == re.search(r"^Homepage: (\S+)$", control, re.M).group(1), "the homepage is the package's")
picture = re.search(r"^!\[[^]]*\]\(([^)]+)\)", open(os.path.join(src, "README.md")).read(), re.M).group(1)
owner_repo = homepage.removeprefix("https://github.com/")
shots = root.findall("screenshots/screenshot")
image = shots[0].find("image") if shots else None
check(image is not None and image.text == "https://raw.githubusercontent.com/%s/main/%s" % (owner_repo, picture),
      "the screenshot is the README's picture (%s) at the repository's raw address" % picture)
with open(os.path.join(src, picture), "rb") as png:
    width, height = struct.unpack(">II", png.read(24)[16:24])
check(image is not None and (image.get("width"), image.get("height")) == (str(width), str(height)),
      "the screenshot's size is the picture's, %dx%d" % (width, height))
check(root.findtext("content_rating/content_attribute[@id='money-gambling']") == "moderate",
      "the play money is rated money-gambling moderate")
check(root.findtext("launchable[@type='desktop-id']") == app + ".desktop", "it launches the installed desktop entry")
sys.exit(1 if fails else 0)
PY
finish
