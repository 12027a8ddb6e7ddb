// The page with a real screen reader: Orca on an accessibility bus of the test's own, in a
// private X server, with the browser shown there (tests/e2e/screen_reader_test.sh and
// page_screen_reader_probe.py); the page comes from this test's server.
// Usage: node screen_reader_test.mjs chromium|firefox SITE_DIR
import {serveFolder} from './browser.mjs';

import {spawn} from 'node:child_process';
import {fileURLToPath} from 'node:url';
import {test} from 'node:test';

const [engine, site] = process.argv.slice(2);
const script = fileURLToPath(new URL('../e2e/screen_reader_test.sh', import.meta.url));

test(`Orca reads the page in ${engine} once per press, on load and on focus`, async () => {
    const server = await serveFolder(site);
    try {
        const status = await new Promise((resolve, reject) => {
            const probe = spawn('bash', [script, '--page', engine, server.url],
                                {stdio: ['ignore', 'inherit', 'inherit']});
            probe.on('error', reject);
            probe.on('exit', (code, signal) => resolve(signal ?? code));
        });
        if (status !== 0)
            throw new Error(`the screen reader test ended with ${status}`);
    } finally {
        await server.close();
    }
});
