// What the page is allowed and what it asks for: its Content-Security-Policy is in force in the
// folder site and in the single file, the page works under it and breaks none of it, and a load
// asks for nothing that is not there (the favicon).
// Usage: node site_test.mjs ENGINE SITE_DIR SINGLE_FILE
import {launchBrowser, serveFolder, test} from './browser.mjs';

import assert from 'node:assert/strict';
import {readFile} from 'node:fs/promises';
import path from 'node:path';
import {after, before} from 'node:test';
import {pathToFileURL} from 'node:url';

const [engine, site, single] = process.argv.slice(2);

// Every breach of the policy, from before the page's first script.
function listenForBreaches() {
    window.citacBreaches = [];
    document.addEventListener('securitypolicyviolation', (event) =>
        window.citacBreaches.push(`${event.effectiveDirective} ${event.blockedURI}`));
}

let browser;
let server;
let stranger;
const requests = [];
before(async () => {
    browser = await launchBrowser(engine);
    server = await serveFolder(site, {before: listenForBreaches, requests});
    // Another origin, which the page has no business with.
    stranger = await serveFolder(site);
});
after(async () => {
    await browser?.close();
    await server?.close();
    await stranger?.close();
});

async function openSingleFile() {
    const url = pathToFileURL(single).href;
    if (engine === 'webkit')
        // WebKit's driver runs nothing before a page's own scripts: the breaches a load would
        // make go unseen there, the tests of what the policy refuses still run.
        return browser.open(url);
    const page = await browser.open('about:blank', {wait: false});
    await page.page.evaluateOnNewDocument(listenForBreaches);
    await page.page.goto(url);
    await page.waitFor(() => document.documentElement.dataset.ready === 'true');
    return page;
}

// clang-format off
// the page                       how it is opened                           what its policy allows
const pages = [
    ['the folder site over http',  () => browser.open(server.url),            'its own scripts, wasm, icons, manifest and service worker'],
    ['the single file from disk',  openSingleFile,                            'its inline scripts and wasm, and no network'],
];
// clang-format on

for (const [name, open, scope] of pages) {
    test(`${name} works under a policy that allows only ${scope}`, async () => {
        const page = await open();
        try {
            const policy = await page.evaluate(() => document.querySelector(
                'meta[http-equiv="Content-Security-Policy"]')?.content ?? '');
            assert.match(policy, /default-src 'none'/);
            // The counter works: a press is drawn and said.
            await page.click('#BitBtn1');
            assert.equal(await page.evaluate(() => document.getElementById('state').textContent.trimEnd()),
                         'Vstup in: 1. Výstupy d c b a: 0 0 0 0. Počet impulzů: 0.');
            // Nothing went wrong so far, a breach of the policy logged as an error included.
            assert.deepEqual([...page.problems], []);
            // The policy is in force: no text or attribute becomes code, no script without its
            // hash runs, and nothing is fetched from elsewhere. (A driver's own scripts are let
            // through, so these are the page's: a timer, a handler, an element.)
            const refused = await page.evaluate(async (elsewhere) => {
                setTimeout('window.citacTimer = true;', 0);
                const element = document.createElement('div');
                element.setAttribute('onclick', 'window.citacHandler = true;');
                element.click();
                const script = document.createElement('script');
                script.textContent = 'window.citacScript = true;';
                document.body.appendChild(script);
                let fetched = true;
                await fetch(elsewhere).catch(() => { fetched = false; });
                await new Promise((resolve) => setTimeout(resolve, 50));
                return {timer: window.citacTimer === true, handler: window.citacHandler === true,
                    script: window.citacScript === true, fetched};
            }, stranger.url + 'citac.js');
            assert.deepEqual(refused, {timer: false, handler: false, script: false, fetched: false});
            // Only what the checks just tried was refused, nothing the page does itself.
            const breaches = await page.evaluate(() => window.citacBreaches ?? null);
            if (breaches !== null)
                assert.deepEqual(breaches.filter((breach) => !breach.startsWith('connect-src ' +
                    stranger.url.slice(0, -1)) && !/^script-src(-elem|-attr)? (eval|inline)$/
                    .test(breach)), []);
        } finally {
            await page.close();
        }
    });
}

test('a load asks for nothing that is missing, and the page has an icon', async () => {
    requests.length = 0;
    const page = await browser.open(server.url);
    try {
        const icon = await page.evaluate(async () => {
            const link = document.querySelector('link[rel="icon"]');
            const image = new Image();
            image.src = link.href;
            await image.decode();
            return {type: link.type, width: image.naturalWidth};
        });
        assert.deepEqual(icon, {type: 'image/svg+xml', width: 32});
        // A browser asks for its icon and the service worker once the page has loaded.
        await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1000)));
        assert.ok(requests.some((request) => request.name === 'citac.wasm'));
        assert.deepEqual(requests.filter((request) => request.status !== 200), []);
    } finally {
        await page.close();
    }
});

// The folder opened from disk names a file to open instead: that file is in the folder, the single
// file itself, and works from there.
test('the folder from disk sends the user to citac.html beside it, which works from disk',
    async () => {
    const folder = await browser.open(pathToFileURL(path.join(site, 'index.html')).href);
    try {
        const message = await folder.evaluate(() => document.getElementById('problem').textContent);
        assert.match(message, /otevřete soubor citac\.html z této složky/);
    } finally {
        await folder.close();
    }
    const named = path.join(site, 'citac.html');
    assert.ok((await readFile(named)).equals(await readFile(single)), `${named} is not ${single}`);
    const page = await browser.open(pathToFileURL(named).href);
    try {
        await page.click('#BitBtn1');
        assert.equal(await page.evaluate(
            () => document.getElementById('state').textContent.trimEnd()),
                     'Vstup in: 1. Výstupy d c b a: 0 0 0 0. Počet impulzů: 0.');
    } finally {
        await page.close();
    }
});
