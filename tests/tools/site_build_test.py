"""The page's build writes only its own files: a link of one of their names is replaced, never
written through, and a site path that is a file is said in one line."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

tools = pathlib.Path(__file__).resolve().parents[2] / "tools"
page = pathlib.Path(__file__).resolve().parents[2] / "src" / "web" / "page"


class SiteBuild(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.folder.name)
        # The smallest inputs the build takes: a script, a wasm, the first frame and the icons.
        (self.root / "citac.js").write_text("var program = 1;\n")
        (self.root / "first_frame.json").write_text(
            '{"width": 1, "height": 1, "buttons": [], "family": "F", "faces": {}, '
            '"images": {"1": "data:image/png;base64,"}}')
        (self.root / "citac.wasm").write_bytes(b"\0asm\1\0\0\0")
        for folder, name in (("scalable", "cz.citac.Citac.svg"), ("32x32", "cz.citac.Citac.png")):
            (self.root / "icons" / folder).mkdir(parents=True)
            (self.root / "icons" / folder / name).write_bytes(b"icon " + name.encode())
        self.site = self.root / "site"
        self.victims = self.root / "victims"
        self.victims.mkdir()

    def tearDown(self):
        self.folder.cleanup()

    def build(self):
        assemble = subprocess.run(
            [sys.executable, tools / "assemble_page.py", "--page", page,
             "--script", self.root / "citac.js", "--wasm", self.root / "citac.wasm",
             "--first-frame", self.root / "first_frame.json", "--icons", self.root / "icons",
             "--site", self.site, "--single", self.root / "citac.html",
             "--record", self.root / "record" / "site_files.txt"],
            capture_output=True, text=True)
        if assemble.returncode != 0:
            return assemble
        return subprocess.run(
            [sys.executable, tools / "write_service_worker.py",
             "--template", page / "service_worker.js", "--site", self.site,
             "--record", self.root / "record" / "site_files.txt"],
            capture_output=True, text=True)

    def test_links_of_its_names_are_replaced(self):
        self.site.mkdir()
        names = ("index.html", "citac.wasm", "service_worker.js", "icon.svg",
                 "manifest.webmanifest")
        for name in names:
            (self.victims / name).write_text("the user's " + name)
            (self.site / name).symlink_to(self.victims / name)
        (self.site / "notes.txt").write_text("the user's notes")
        # Built twice: the second build finds the first one's files, and its record.
        for run in ("first", "again"):
            result = self.build()
            self.assertEqual(result.returncode, 0, run + ": " + result.stderr)
        for name in names:
            self.assertEqual((self.victims / name).read_text(), "the user's " + name)
            self.assertFalse((self.site / name).is_symlink(), name)
            self.assertTrue((self.site / name).is_file(), name)
        self.assertIn(b"\0asm", (self.site / "citac.wasm").read_bytes())
        self.assertEqual((self.site / "notes.txt").read_text(), "the user's notes")
        # No temporary file is left behind.
        self.assertEqual(sorted(p.name for p in self.site.iterdir() if p.name.startswith(".")), [])

    def test_a_site_path_that_is_a_file(self):
        self.site.write_text("the user's file")
        result = self.build()
        self.assertNotEqual(result.returncode, 0)
        self.assertNotIn("Traceback", result.stderr)
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        self.assertIn("is no folder", result.stderr)
        self.assertEqual(self.site.read_text(), "the user's file")


if __name__ == "__main__":
    unittest.main()
