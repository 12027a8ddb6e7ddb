"""Looks the program's icon up as a GTK 3 desktop does (GNOME, MATE, Xfce): in the hicolor theme of
the given icons folder first, then the system's. Prints, for each size given, the file the theme
picks, once plainly and once with the lookup forced to prefer SVG.
Usage: icon_lookup.py ICONS_DIR ICON_NAME SIZE..."""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

icons_dir, name, *sizes = sys.argv[1:]
theme = Gtk.IconTheme.new()
theme.set_search_path([icons_dir, "/usr/share/icons"])
theme.set_custom_theme("hicolor")
for size in map(int, sizes):
    for flags, how in ((0, "plain"), (Gtk.IconLookupFlags.FORCE_SVG, "svg-first")):
        info = theme.lookup_icon(name, size, flags)
        print(size, how, info.get_filename() if info else "none")
