"""The page's build empties the site folder of its own earlier files only: the folder is a
setting, and what else it holds is not the build's."""
import pathlib
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import assemble_page  # noqa: E402


class ForgetEarlierBuild(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.folder.name)
        self.site = self.root / "site"
        self.site.mkdir()
        self.record = self.root / "site_files.txt"

    def tearDown(self):
        self.folder.cleanup()

    def test_only_recorded_files_go(self):
        for name in ("index.html", "old-font.woff2", "notes.txt"):
            (self.site / name).write_text(name)
        (self.site / "photos").mkdir()
        (self.root / "outside.txt").write_text("outside")
        # The build wrote the first two; the rest are the user's, also where a record names
        # something that is no plain file of the site.
        self.record.write_text("index.html\nold-font.woff2\n../outside.txt\nphotos\n.\n")
        assemble_page.forget_earlier_build(self.record, self.site)
        self.assertEqual(sorted(p.name for p in self.site.iterdir()), ["notes.txt", "photos"])
        self.assertTrue((self.root / "outside.txt").exists())

    def test_no_record_deletes_nothing(self):
        (self.site / "index.html").write_text("a page of someone else's")
        assemble_page.forget_earlier_build(self.record, self.site)
        self.assertTrue((self.site / "index.html").exists())


if __name__ == "__main__":
    unittest.main()
