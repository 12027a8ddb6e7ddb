"""Writes the page build's own files: each anew beside its name and then renamed over it, so that
a link or another file of that name is replaced, never written through."""
import os
import pathlib
import sys
import tempfile


def replace_file(path, data):
    """Puts `data` (bytes or text, taken as UTF-8) at `path` as a new plain file."""
    if isinstance(data, str):
        data = data.encode("utf-8")
    if path.is_dir() and not path.is_symlink():
        raise SystemExit("%s: %s is a folder, not a file the build writes" % (tool(), path))
    descriptor, temporary = tempfile.mkstemp(dir=path.parent, prefix="." + path.name + ".")
    try:
        with os.fdopen(descriptor, "wb") as file:
            file.write(data)
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def make_folder(folder):
    """Makes `folder` and its parents where they are missing; says so plainly where it or one of
    them is a file."""
    try:
        folder.mkdir(parents=True, exist_ok=True)
    except (FileExistsError, NotADirectoryError):
        raise SystemExit("%s: %s is no folder (a file of that name is in the way)" % (tool(), folder))


def tool():
    return pathlib.Path(sys.argv[0]).stem
