// Measures the page: the sizes of its pieces, the time from navigation to the first complete
// drawing against a floor page with one empty canvas of the same size, over http and from disk,
// a click's handler and repaint inside the page against a click floor, in each engine, and in
// Chromium the renderer's memory after many clicks, each after a forced collection. Nothing
// here is asserted; see bench/README.md.
// Usage: node bench/web_bench.mjs [BUILD_WEB_DIR [EARLIER_BUILD_WEB_DIR]]   (default: build-web;
// RUNS=21, CLICK_PAGES=7, ENGINES=chromium,firefox,webkit and MEMORY=1 by default; MEMORY=0
// leaves the memory out, CLICK_PAGES=0 the clicks). With an earlier build,
// its pages take their turns among this build's in the same runs, for a before and after.
import {engines, launchBrowser, serveFolder} from '../tests/web/browser.mjs';

import {cp, mkdtemp, readFile, rm, writeFile, readdir} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.resolve(process.argv[2] ?? path.join(here, '..', 'build-web'));
const earlier = process.argv[3] && path.resolve(process.argv[3]);
const runs = Number(process.env.RUNS ?? 21);

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const kB = (bytes) => (bytes / 1024).toFixed(1).padStart(7) + ' KB';

async function sizes() {
    const site = path.join(web, 'site');
    const pieces = [...(await readdir(site)).map((name) => path.join(site, name)),
        path.join(web, 'citac.html')];
    console.log('sizes                        raw        gzip -9');
    for (const file of pieces) {
        const body = await readFile(file);
        const name = path.relative(web, file);
        console.log(`  ${name.padEnd(24)} ${kB(body.length)}  ${kB(zlib.gzipSync(body, {level: 9}).length)}`);
    }
}

// The moment the drawing is complete: the first frame after the page shows the picture of its
// first frame, decoded, or after it says it is ready, whichever comes first (drawn); and the
// first frame after it says it is ready (started). Put first into each page's head, before its
// own scripts and its content policy, the same way in every engine, over http and from disk.
// Beside them, the browser's own paint timing where it has one.
const whenDrawn = `<script>
(function () {
    const root = document.documentElement;
    const mark = (name) => requestAnimationFrame(() => {
        root.dataset[name] ??= String(performance.now());
    });
    let picture = null;
    new MutationObserver((changes, observer) => {
        const image = document.querySelector('#window img');
        if (image && !picture) {
            picture = image;
            image.decode().then(() => mark('drawn'), () => {});
        }
        if (root.dataset.ready !== 'true')
            return;
        observer.disconnect();
        mark('drawn');
        mark('started');
    }).observe(root, {attributes: true, attributeFilter: ['data-ready'], childList: true,
                      subtree: true});
})();
</script>`;
const timed = (html) => html.replace('<head>', '<head>\n' + whenDrawn);

const floorPage = `<!DOCTYPE html>
<html lang="cs"><head><meta charset="utf-8"><title>floor</title>
<style>html, body { margin: 0; background: rgb(212, 208, 200); }</style></head>
<body><canvas width="609" height="545"></canvas>
<script>document.documentElement.dataset.ready = 'true';</script></body></html>
`;

// The least a click can cost: a button whose click puts one 60 x 20 box on a canvas of the
// drawing's size and writes one text node, as the page's click does at the least.
const clickFloorPage = `<!DOCTYPE html>
<html lang="cs"><head><meta charset="utf-8"><title>click floor</title>
<style>html, body { margin: 0; background: rgb(212, 208, 200); }</style></head>
<body><canvas width="609" height="545"></canvas>
<button id="BitBtn1" type="button">0</button><button id="Button1" type="button">0</button>
<div id="state" aria-live="polite">0</div><p id="problem" hidden></p>
<script>
const context = document.querySelector('canvas').getContext('2d', {willReadFrequently: true});
const image = new ImageData(609, 545);
const text = document.getElementById('state').firstChild;
let clicks = 0;
for (const id of ['BitBtn1', 'Button1'])
    document.getElementById(id).addEventListener('click', () => {
        image.data[0] = ++clicks & 255;
        context.putImageData(image, 0, 0, 10, 10, 60, 20);
        text.data = String(clicks);
    });
document.documentElement.dataset.ready = 'true';
</script></body></html>
`;

async function firstDrawing(browser, pages) {
    const times = Object.fromEntries(pages.map(([name]) => [name, []]));
    const started = Object.fromEntries(pages.map(([name]) => [name, []]));
    const contentful = Object.fromEntries(pages.map(([name]) => [name, []]));
    const painted = Object.fromEntries(pages.map(([name]) => [name, []]));
    for (let run = 0; run < runs; ++run) {
        // Alternating, so that a slow spell of the machine hits every page alike.
        for (const [name, url] of run % 2 ? [...pages].reverse() : pages) {
            // A page that never draws (seen once in WebKitGTK on a busy machine) is said and
            // made again.
            for (let tries = 1; ; ++tries) {
                const page = await browser.open(url, {wait: false});
                try {
                    await page.waitFor(() => document.documentElement.dataset.started);
                    // The browser's own first contentful paint where it has paint timing, after
                    // a frame's rest so that it has been told (a blank canvas has none).
                    const marks = await page.evaluate(() => new Promise((resolve) => {
                        const paint = (name) => performance.getEntriesByType?.('paint')
                            .find((entry) => entry.name === name)?.startTime;
                        setTimeout(() => resolve({...document.documentElement.dataset,
                            contentful: paint('first-contentful-paint'),
                            painted: paint('first-paint')}), 50);
                    }));
                    times[name].push(Number(marks.drawn));
                    started[name].push(Number(marks.started));
                    if (marks.contentful != null)
                        contentful[name].push(marks.contentful);
                    if (marks.painted != null)
                        painted[name].push(marks.painted);
                    break;
                } catch (error) {
                    const seen = await page.evaluate(() => JSON.stringify({
                        ready: document.documentElement.dataset.ready,
                        problem: document.getElementById('problem')?.textContent,
                        visibility: document.visibilityState}));
                    console.log(`  ${name}: not drawn (${seen}), made again`);
                    if (tries === 3)
                        throw error;
                } finally {
                    await page.close();
                }
            }
        }
    }
    console.log(`${browser.engine}: first complete drawing, from navigation, median of ${runs} ` +
        'alternating runs; then the program running');
    const floors = {};
    const paintFloors = {};
    for (const [name] of pages) {
        const value = median(times[name]);
        const over = name.split(' ').at(-1);
        floors[over] ??= value;
        const running = median(started[name]);
        let paints = contentful[name].length === times[name].length ?
            `   FCP ${median(contentful[name]).toFixed(1)} ms` : '';
        // Chromium's first paint, which the floor has too: the page's against the floor's.
        if (painted[name].length === times[name].length) {
            const first = median(painted[name]);
            paintFloors[over] ??= first;
            paints += `   first paint ${first.toFixed(1)} ms ` +
                `${(first / paintFloors[over]).toFixed(2)} x`;
        }
        console.log(`  ${name.padEnd(40)} ${value.toFixed(1).padStart(7)} ms   ` +
            `${(value / floors[over]).toFixed(2)} x floor   (min ${Math.min(...times[name]).toFixed(1)}, ` +
            `max ${Math.max(...times[name]).toFixed(1)})   running ${running.toFixed(1)} ms ` +
            `${(running / floors[over]).toFixed(2)} x${paints}`);
    }
}

// One page's clicks: the first, 1,000 on the input, then 100 times seven and a reset.
async function clickRun(browser, url) {
    const page = await browser.open(url);
    const result = await page.evaluate(async () => {
        // A pupil's first click comes a while after the window is shown.
        await new Promise((resolve) => setTimeout(resolve, 1000));
        const input = document.getElementById('BitBtn1');
        const reset = document.getElementById('Button1');
        const firstStart = performance.now();
        input.click();
        const first = performance.now() - firstStart;
        for (let i = 1; i < 64; ++i)
            input.click();
        const count = 1000;
        const start = performance.now();
        for (let i = 0; i < count; ++i)
            input.click();
        const elapsed = performance.now() - start;
        const resets = 100;
        const resetStart = performance.now();
        for (let i = 0; i < resets; ++i) {
            for (let j = 0; j < 7; ++j)
                input.click();
            reset.click();
        }
        const resetEach = (performance.now() - resetStart) / resets;
        return {first, perClick: elapsed / count, resetEach};
    });
    await page.close();
    return result;
}

// A busy spell of the machine can double one page's figures, so each is the median over
// several fresh pages, the pages taking their turns.
async function clicks(browser, pages) {
    const count = Number(process.env.CLICK_PAGES ?? 7);
    if (count === 0)
        return;
    const results = Object.fromEntries(pages.map(([name]) => [name, []]));
    for (let run = 0; run < count; ++run)
        for (const [name, url] of run % 2 ? [...pages].reverse() : pages)
            results[name].push(await clickRun(browser, url));
    const floor = pages[0][0];
    const us = (name, key) => {
        const values = results[name].map((result) => result[key] * 1000);
        const value = median(values);
        const floorValue = median(results[floor].map((result) => result[key] * 1000));
        const ratio = (value / floorValue).toFixed(1).padStart(5);
        return `${value.toFixed(1).padStart(7)} µs ${ratio} x ` +
            `(min ${Math.min(...values).toFixed(1)}, max ${Math.max(...values).toFixed(1)})`;
    };
    console.log(`${browser.engine}: a click inside the page (button.click(): handler, compositor, ` +
        `putImageData), median of ${count} pages each, against ${floor}`);
    for (const [name] of pages) {
        console.log(`  ${name}`);
        console.log(`    first click      ${us(name, 'first')}`);
        console.log(`    input click      ${us(name, 'perClick')}, each the mean over 1000 ` +
            'after 64');
        console.log(`    7 clicks + reset ${us(name, 'resetEach')}, each the mean over 100`);
    }
}

// Whether process `pid` descends from process `ancestor`.
async function descends(pid, ancestor) {
    for (let at = pid; at > 1;) {
        if (at === ancestor)
            return true;
        // The parent is the field after the command's closing parenthesis and the state.
        const stat = await readFile(`/proc/${at}/stat`, 'latin1');
        at = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    }
    return false;
}

// The resident memory of the renderer process a fresh Chromium page runs in (Linux only): of
// our browser's renderers not among `before`.
async function rendererKilobytes(browserPid, before) {
    const renderers = [];
    for (const name of await readdir('/proc')) {
        if (!/^\d+$/.test(name) || before.has(name))
            continue;
        try {
            const command = await readFile(`/proc/${name}/cmdline`, 'latin1');
            if (command.includes('--type=renderer') && await descends(Number(name), browserPid))
                renderers.push(name);
        } catch {
            // gone already
        }
    }
    // The page's context may start with a renderer for its blank page beside the page's own:
    // the page's is the larger.
    let largest = null;
    for (const pid of renderers) {
        try {
            const status = await readFile(`/proc/${pid}/status`, 'latin1');
            largest = Math.max(largest ?? 0, Number(/VmRSS:\s+(\d+)/.exec(status)[1]));
        } catch {
            // gone already
        }
    }
    return largest;
}

// The renderer's memory after 100 and after 100,000 clicks, each after a forced collection and
// a second's rest: what the page keeps, not the garbage that synthetic clicks leave behind.
async function memory(pages) {
    // No spare renderer started beside the page's: the page's is the one that is new.
    const browser = await launchBrowser('chromium', {chromiumArgs: ['--js-flags=--expose-gc',
        '--disable-features=SpareRendererForSitePerProcess']});
    try {
        console.log('chromium: the renderer\'s resident memory (VmRSS) after clicks, each after ' +
            'a forced collection');
        for (const [name, url] of pages) {
            const before = new Set(await readdir('/proc'));
            const page = await browser.open(url);
            const after = async (clicks) => {
                await page.evaluate(async (clicks) => {
                    const input = document.getElementById('BitBtn1');
                    for (let done = 0; done < clicks; done += 1000) {
                        for (let i = 0; i < Math.min(1000, clicks - done); ++i)
                            input.click();
                        await new Promise((resolve) => setTimeout(resolve, 0));
                    }
                    for (let i = 0; i < 3; ++i)
                        window.gc();
                    await new Promise((resolve) => setTimeout(resolve, 1000));
                }, clicks);
                return rendererKilobytes(browser.browser.process().pid, before);
            };
            const start = await after(100);
            const end = await after(100000 - 100);
            const growth = start && end ? ((end / start - 1) * 100).toFixed(1) + ' %' : '?';
            console.log(`  ${name.padEnd(36)} after 100: ${start} kB, after 100,000: ${end} kB ` +
                `(${growth})`);
            await page.close();
        }
    } finally {
        await browser.close();
    }
}

// The pages timed: copies of the built ones, each with the timing script first in its head.
const timedDir = await mkdtemp(path.join(os.tmpdir(), 'citac-bench-'));
try {
    await sizes();
    const copy = async (from, to) => {
        await cp(path.join(from, 'site'), path.join(timedDir, to, 'site'), {recursive: true});
        const index = path.join(timedDir, to, 'site', 'index.html');
        await writeFile(index, timed(await readFile(index, 'utf8')));
        await writeFile(path.join(timedDir, to, 'citac.html'),
                        timed(await readFile(path.join(from, 'citac.html'), 'utf8')));
    };
    await copy(web, '');
    if (earlier)
        await copy(earlier, 'earlier');
    await writeFile(path.join(timedDir, 'floor.html'), timed(floorPage));
    await writeFile(path.join(timedDir, 'click_floor.html'), clickFloorPage);
    const http = await serveFolder(timedDir);
    const disk = pathToFileURL(timedDir + path.sep).href;
    try {
        for (const engine of (process.env.ENGINES ?? engines.join()).split(',')) {
            // Firefox's timer at its full precision (a page's is 1 ms by default).
            const browser = await launchBrowser(engine,
                {firefoxPrefs: {'privacy.reduceTimerPrecision': false}});
            try {
                const before = earlier ? [
                    ['earlier page (folder site) over http', http.url + 'earlier/site/'],
                    ['earlier page (single file) over http', http.url + 'earlier/citac.html']] : [];
                await firstDrawing(browser, [['floor over http', http.url + 'floor.html'],
                    ['page (folder site) over http', http.url + 'site/'],
                    ['page (single file) over http', http.url + 'citac.html'], ...before,
                    ['floor from disk', disk + 'floor.html'],
                    ['page (single file) from disk', disk + 'citac.html'],
                    ...(earlier ? [['earlier page (single file) from disk',
                        disk + 'earlier/citac.html']] : [])]);
                await clicks(browser, [['click floor', http.url + 'click_floor.html'],
                    ['page (folder site)', http.url + 'site/'],
                    ...(earlier ? [['earlier page (folder site)', http.url + 'earlier/site/']]
                        : [])]);
            } finally {
                await browser.close();
            }
        }
        if (process.env.MEMORY !== '0')
            await memory([['click floor', http.url + 'click_floor.html'],
                ['page (folder site)', http.url + 'site/'],
                ...(earlier ? [['earlier page (folder site)', http.url + 'earlier/site/']] : [])]);
    } finally {
        await http.close();
    }
} finally {
    await rm(timedDir, {recursive: true});
}
