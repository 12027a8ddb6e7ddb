"""The page's build empties the site folder of its own earlier files only: the folder is a
setting, and what else it holds is not the build's. It finds the faces the page carries in the
program's data, in pieces, and leaves them out of the single file's wasm."""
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


def wasm_with_data(segments):
    """A wasm of a data section alone: (address, bytes) per active segment."""
    def number(value):
        out = bytearray()
        while True:
            byte = value & 0x7f
            value >>= 7
            # Signed: a last byte with 0x40 set would read as negative.
            if value == 0 and not byte & 0x40:
                return bytes(out + bytes([byte]))
            out.append(byte | 0x80)

    body = number(len(segments)) + b"".join(
        b"\0\x41" + number(address) + b"\x0b" + number(len(data)) + data
        for address, data in segments)
    return b"\0asm\1\0\0\0" + b"\x0b" + number(len(body)) + body


class WithoutFaces(unittest.TestCase):
    # A face with a run of zeros, which the linker leaves out of the data: it lies in two
    # segments, at 100 (after two other bytes) and at 110, its zeros in between in no segment.
    face = b"ABCDE" + bytes(5) + b"FGHIJ"
    segments = [(8, b"other"), (98, b"xxABCDE"), (110, b"FGHIJyy")]

    def test_the_face_is_found_in_pieces_and_zeroed(self):
        wasm = wasm_with_data(self.segments)
        body, places = assemble_page.without_faces(wasm, {"bold": self.face})
        self.assertEqual(places, {"bold": [100, len(self.face)]})
        self.assertEqual(len(body), len(wasm))
        expected = wasm_with_data([(8, b"other"), (98, b"xx" + bytes(5)), (110, bytes(5) + b"yy")])
        self.assertEqual(body, expected)

    def test_a_face_not_once_in_the_data_is_refused(self):
        for segments in (self.segments[:2], self.segments + [(300, self.face)]):
            with self.assertRaises(SystemExit):
                assemble_page.without_faces(wasm_with_data(segments), {"bold": self.face})

    def test_data_at_an_address_not_fixed_is_refused(self):
        # A passive segment (flags 1), which the program copies where it wants.
        wasm = b"\0asm\1\0\0\0" + b"\x0b\x09\x01\x01\x06ABCDEF"
        with self.assertRaises(SystemExit):
            assemble_page.without_faces(wasm, {"bold": b"ABC"})


if __name__ == "__main__":
    unittest.main()
