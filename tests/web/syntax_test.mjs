// The page's own scripts are written in what browsers too old for the program still read
// (ECMAScript 2019: Safari 13, Chrome 73, Firefox 67), so that such a browser shows the page's
// message that it is too old instead of a blank page: a script that does not parse runs no line.
// Usage: node syntax_test.mjs PAGE_SOURCE_DIR
import {parse} from 'acorn';

import assert from 'node:assert/strict';
import {readFile} from 'node:fs/promises';
import path from 'node:path';
import {test} from 'node:test';

const [folder] = process.argv.slice(2);

for (const name of ['bytes.js', 'inflate.js', 'page.js', 'offline.js', 'packed_wasm.js'])
    test(`${name} parses as ECMAScript 2019`, async () => {
        const source = await readFile(path.join(folder, name), 'utf-8');
        assert.doesNotThrow(() => parse(source, {ecmaVersion: 2019, sourceType: 'script'}));
    });
