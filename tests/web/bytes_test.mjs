// The bytes the page's build writes as text, seven bits a character, read back by the page's own
// script: every byte value, a group that must be written as two characters at the very end, and
// no character that would end the string or the attribute the text stands in.
// Usage: node bytes_test.mjs PYTHON TOOLS_DIR PAGE_SOURCE_DIR
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import vm from 'node:vm';

const [python, tools, pageSource] = process.argv.slice(2);
const page = vm.createContext({});
vm.runInContext(readFileSync(path.join(pageSource, 'bytes.js'), 'utf-8'), page);

// The build's text for each of `cases` (arrays of byte values).
function encoded(cases) {
    const script = 'import json, sys\nsys.path.insert(0, sys.argv[1])\nimport bytes_as_text\n' +
        'print(json.dumps([bytes_as_text.encode(bytes(c)) for c in json.load(sys.stdin)]))';
    return JSON.parse(execFileSync(python, ['-c', script, tools], {input: JSON.stringify(cases)}));
}

// Bytes whose last seven-bit group is `group`: n bytes take ceil(8n / 7) groups, and seven bytes
// end on a whole group, the last seven bits of the last byte.
const endingIn = (group) => [1, 2, 3, 4, 5, 6, group];
const excluded = [0x00, 0x0a, 0x0d, 0x22, 0x26, 0x27, 0x3c, 0x5c];
const cases = [
    [],
    [0],
    [0xff],
    Array.from({length: 256}, (_, i) => i),
    Array.from({length: 256}, (_, i) => 255 - i),
    // All zeros: every group is excluded.
    new Array(50).fill(0),
    ...excluded.map(endingIn),
    // A byte count of every remainder modulo 7.
    ...[8, 9, 10, 11, 12, 13, 14].map((n) => Array.from({length: n}, (_, i) => (i * 97 + 5) & 255)),
];

test('the page reads back every byte the build wrote as text', () => {
    const texts = encoded(cases);
    texts.forEach((text, i) => {
        const bytes = cases[i];
        assert.deepEqual([...page.citacBytes(text)], bytes, `case ${i}`);
        for (const c of text) {
            const code = c.codePointAt(0);
            assert.ok(!excluded.includes(code) && code < 0x800,
                      `case ${i}: U+${code.toString(16)} in the text`);
        }
        // Seven bits a character: at most one character more than 8/7 of the bytes, as UTF-8.
        assert.ok(Buffer.byteLength(text) <= Math.ceil(bytes.length * 8 / 7) + 1,
                  `case ${i}: ${Buffer.byteLength(text)} bytes of text for ${bytes.length}`);
    });
});
