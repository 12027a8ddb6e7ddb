// Both pages, the folder site and the single file, checked by axe-core (pinned in the lock
// file) for WCAG 2.2 A and AA and axe's best practice, in each engine, as loaded and after
// presses; and the description a search engine shows.
// Usage: node axe_test.mjs ENGINE SITE_DIR
import {launchBrowser, serveFolder} from './browser.mjs';

import assert from 'node:assert/strict';
import {readFile} from 'node:fs/promises';
import {createRequire} from 'node:module';
import {after, before, test} from 'node:test';

const [engine, site] = process.argv.slice(2);
const axeSource = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
                                 'utf-8');

let browser;
let server;
before(async () => {
    browser = await launchBrowser(engine);
    // axe goes in before the page's own policy, which would refuse it.
    server = await serveFolder(site, {before: `function () {\n${axeSource}\n}`});
});
after(async () => {
    await browser?.close();
    await server?.close();
});

// axe takes the window, drawn in layers placed over the middle of the viewport, for an open modal
// dialog, and then excuses a missing main landmark and level-one heading; the page has no
// dialog. So those checks are told not to (their selectors as axe 4.14 has them).
function noModal() {
    window.axe.configure({
        checks: [
            {id: 'page-has-main',
                options: {selector: 'main:not([role]), [role=\'main\']', passForModal: false}},
            {id: 'page-has-heading-one',
                options: {selector: 'h1:not([role], [aria-level]), :is(h1, h2, h3, h4, h5, ' +
                    'h6):not([role])[aria-level=1], [role=heading][aria-level=1]',
                passForModal: false}},
        ],
        rules: [{id: 'landmark-one-main', all: ['page-has-main']},
            {id: 'page-has-heading-one', all: ['page-has-heading-one']}],
    });
}

async function violations(page) {
    await page.evaluate(noModal);
    return page.evaluate(async () => {
        const results = await window.axe.run(document, {runOnly: {type: 'tag', values: [
            'wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice']}});
        return results.violations.map((v) => `${v.id} (${v.impact}): ` +
            v.nodes.map((node) => node.target.join(' ')).join(', '));
    });
}

for (const name of ['index.html', 'citac.html']) {
    test(`${name}: axe finds nothing, loaded and after presses; a Czech description`,
        async () => {
        const page = await browser.open(server.url + name);
        try {
            assert.equal(await page.evaluate(() => document.documentElement.dataset.ready), 'true');
            assert.deepEqual(await violations(page), []);
            await page.click('#BitBtn1');
            await page.click('#Button1');
            assert.deepEqual(await violations(page), []);
            const head = await page.evaluate(() => ({
                description: document.querySelector('meta[name="description"]')?.content,
                headings: [...document.querySelectorAll('h1')].map((h) => h.textContent),
            }));
            assert.deepEqual(head, {description: 'Výuková simulace čtyřbitového asynchronního ' +
                'čítače z klopných obvodů JK', headings: ['Čítač']});
        } finally {
            await page.close();
        }
        assert.deepEqual(page.problems, []);
    });
}
