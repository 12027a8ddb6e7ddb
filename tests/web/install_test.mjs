// The folder site as an app, in Chromium (whose protocol tells how it read the manifest, and
// whose service worker is the one Chromebooks and Android tablets install): the manifest and its
// icons, the service worker's cache of every file of the site, a reload with the server stopped,
// and a new build's cache taking the old one's place.
// Usage: node install_test.mjs SITE_DIR PYTHON SERVICE_WORKER_WRITER SERVICE_WORKER_TEMPLATE
//        SITE_RECORD (the names of the files the build wrote into the site)
import {launchBrowser, serveFolder, windowOrProblem} from './browser.mjs';
import {runAndRead} from './drawing.mjs';

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

const [site, python, writer, template, record] = process.argv.slice(2);
const built = readFileSync(record, 'utf8').split('\n').filter(Boolean);

let browser;
before(async () => {
    browser = await launchBrowser('chromium');
});
after(async () => {
    await browser?.close();
});

// A copy of the site of its own, so that a test may stop its server or build it anew; `prepare`
// is given the folder before the page is opened.
async function withSite(body, prepare = () => {}) {
    const folder = mkdtempSync(path.join(tmpdir(), 'citac-site-'));
    cpSync(site, folder, {recursive: true});
    prepare(folder);
    let server = await serveFolder(folder);
    const {url} = server;
    const page = await browser.open(url);
    try {
        await body({folder, page, server, stop: async () => {
            await server.close();
            server = null;
            await assert.rejects(fetch(url), 'the server still answers');
        }});
    } finally {
        await page.close();
        await server?.close();
        rmSync(folder, {recursive: true, force: true});
    }
}

// The service worker that controls the page, and the caches the site keeps.
function kept(page) {
    return page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        // It takes the page over as soon as it is active.
        while (!navigator.serviceWorker.controller)
            await new Promise((resolve) => setTimeout(resolve, 20));
        const names = await caches.keys();
        const files = await Promise.all(names.map(async (name) =>
            (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname)
                .sort()));
        return {names, files};
    });
}

async function reload(page) {
    await page.page.reload();
    await page.waitFor(windowOrProblem);
}

test('the manifest names the app in Czech, in the window colour, and its icons load', () =>
    withSite(async ({page}) => {
        const protocol = await page.page.createCDPSession();
        const {errors, data} = await protocol.send('Page.getAppManifest');
        assert.deepEqual(errors, []);
        // Nothing installs from the test's fresh browser profile, which counts as incognito;
        // all else an install needs is there.
        const {installabilityErrors} = await protocol.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors.map((error) => error.errorId)
            .filter((id) => id !== 'in-incognito'), []);
        const manifest = JSON.parse(data);
        const windowColour = await page.evaluate(() =>
            '#' + getComputedStyle(document.body).backgroundColor.match(/\d+/g)
                .map((value) => Number(value).toString(16).padStart(2, '0')).join(''));
        assert.equal(windowColour, '#d4d0c8');
        assert.deepEqual([manifest.name, manifest.lang, manifest.display, manifest.theme_color,
            manifest.background_color], ['Čítač', 'cs', 'standalone', windowColour, windowColour]);
        // Each icon is an image of the size it claims; there is a scalable one and one large
        // enough for a launcher.
        const icons = await page.evaluate((icons) => Promise.all(icons.map(async (icon) => {
            const image = new Image();
            image.src = icon.src;
            await image.decode();
            return {...icon, loaded: `${image.naturalWidth}x${image.naturalHeight}`};
        })), manifest.icons);
        for (const icon of icons)
            if (icon.sizes !== 'any')
                assert.equal(icon.loaded, icon.sizes, icon.src);
        assert.ok(icons.some((icon) => icon.type === 'image/svg+xml' && icon.sizes === 'any'));
        assert.ok(icons.some((icon) => icon.type === 'image/png' &&
            parseInt(icon.sizes) >= 192), 'no icon for a launcher');
    }));

test('the service worker keeps every file of the site, and a reload works with the server gone',
    () => withSite(async ({page, stop}) => {
        const {names, files} = await kept(page);
        assert.equal(names.length, 1);
        const everyFile = ['/', ...built.map((name) => '/' + name)].sort();
        assert.deepEqual(files[0], everyFile);

        const online = await runAndRead(page, [['click', 3]]);
        await stop();
        await reload(page);
        const offline = await runAndRead(page, [['click', 3]]);
        assert.equal(await page.evaluate(() => document.getElementById('problem').hidden), true);
        assert.equal(await page.evaluate(() => document.getElementById('state').textContent.trimEnd()),
                     'Vstup in: 1. Výstupy d c b a: 0 0 0 1. Počet impulzů: 1.');
        assert.deepEqual([offline.width, offline.height], [online.width, online.height]);
        assert.ok(offline.rgba.equals(online.rgba), 'offline the counter is drawn otherwise');
        assert.deepEqual(page.problems, []);
    }));

// The service worker of the site in `folder`, as the build writes it; both builds of the test
// get theirs so.
function writeServiceWorker(folder) {
    execFileSync(python, [writer, '--template', template, '--site', folder, '--record', record]);
}

test('a new build of the site replaces the kept copy, which then works offline', () =>
    withSite(async ({folder, page, stop}) => {
        const first = await kept(page);
        // The new build's page differs from the old one in one byte, and every file keeps its
        // length; its service worker is written as the build writes it.
        const mark = '</HTML>';
        const index = path.join(folder, 'index.html');
        const oldPage = readFileSync(index);
        const newPage = Buffer.from(oldPage.toString('latin1').replace('</html>', mark), 'latin1');
        assert.equal(newPage.length, oldPage.length);
        assert.ok(!newPage.equals(oldPage));
        writeFileSync(index, newPage);
        // A file the build did not write is not the site's, and is not kept.
        writeFileSync(path.join(folder, 'notes.txt'), 'not the page\n');
        writeServiceWorker(folder);
        // The browser finds the new service worker when the page is loaded again.
        await reload(page);
        await page.waitFor((old) => caches.keys().then((names) =>
            names.length === 1 && names[0] !== old), first.names[0]);
        await reload(page);
        const second = await kept(page);
        assert.equal(second.names.length, 1);
        assert.notEqual(second.names[0], first.names[0]);
        assert.deepEqual(second.files, first.files);

        await stop();
        await reload(page);
        const served = await page.evaluate(() => fetch('index.html').then((r) => r.text()));
        assert.ok(served.includes(mark), 'offline the old page is served');
        assert.equal(await page.evaluate(() => document.documentElement.dataset.ready), 'true');
    }, writeServiceWorker));
