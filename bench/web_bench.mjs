// Measures the page: the sizes of its pieces, the time from navigation to the first complete
// drawing against a floor page with one empty canvas of the same size, over http and from disk,
// and a click's handler and repaint inside the page, in each engine. Nothing here is asserted;
// see bench/README.md.
// Usage: node bench/web_bench.mjs [BUILD_WEB_DIR [EARLIER_BUILD_WEB_DIR]]   (default: build-web;
// RUNS=21, CLICK_PAGES=7 and ENGINES=chromium,firefox,webkit by default). With an earlier build,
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

// The moment the drawing is complete: the first frame after the page says it is ready. Put
// first into each page's head, before its own scripts and its content policy, the same way in
// every engine, over http and from disk.
const whenDrawn = `<script>
new MutationObserver((changes, observer) => {
    if (document.documentElement.dataset.ready !== 'true')
        return;
    observer.disconnect();
    requestAnimationFrame(() => {
        document.documentElement.dataset.drawn = String(performance.now());
    });
}).observe(document.documentElement, {attributes: true, attributeFilter: ['data-ready']});
</script>`;
const timed = (html) => html.replace('<head>', '<head>\n' + whenDrawn);

const floorPage = `<!DOCTYPE html>
<html lang="cs"><head><meta charset="utf-8"><title>floor</title>
<style>html, body { margin: 0; background: rgb(212, 208, 200); }</style></head>
<body><canvas width="609" height="545"></canvas>
<script>document.documentElement.dataset.ready = 'true';</script></body></html>
`;

async function firstDrawing(browser, pages) {
    const times = Object.fromEntries(pages.map(([name]) => [name, []]));
    for (let run = 0; run < runs; ++run) {
        // Alternating, so that a slow spell of the machine hits every page alike.
        for (const [name, url] of run % 2 ? [...pages].reverse() : pages) {
            // A page that never draws (seen once in WebKitGTK on a busy machine) is said and
            // made again.
            for (let tries = 1; ; ++tries) {
                const page = await browser.open(url, {wait: false});
                try {
                    await page.waitFor(() => document.documentElement.dataset.drawn);
                    times[name].push(Number(await page.evaluate(
                        () => document.documentElement.dataset.drawn)));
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
        'alternating runs');
    const floors = {};
    for (const [name] of pages) {
        const value = median(times[name]);
        const over = name.split(' ').at(-1);
        floors[over] ??= value;
        console.log(`  ${name.padEnd(40)} ${value.toFixed(1).padStart(7)} ms   ` +
            `${(value / floors[over]).toFixed(2)} x floor   (min ${Math.min(...times[name]).toFixed(1)}, ` +
            `max ${Math.max(...times[name]).toFixed(1)})`);
    }
}

// One page's clicks: 1,000 on the input, then 100 times seven and a reset.
async function clickRun(browser, url) {
    const page = await browser.open(url);
    const result = await page.evaluate(() => {
        const input = document.getElementById('BitBtn1');
        const reset = document.getElementById('Button1');
        for (let i = 0; i < 64; ++i)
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
        return {perClick: elapsed / count, resetEach};
    });
    await page.close();
    return result;
}

// A busy spell of the machine can double one page's figures, so each is the median over
// several fresh pages.
async function clicks(browser, url) {
    const pages = Number(process.env.CLICK_PAGES ?? 7);
    const results = [];
    for (let run = 0; run < pages; ++run)
        results.push(await clickRun(browser, url));
    const us = (key) => {
        const values = results.map((result) => result[key] * 1000);
        return `${median(values).toFixed(1).padStart(7)} µs (min ${Math.min(...values).toFixed(1)}, ` +
            `max ${Math.max(...values).toFixed(1)})`;
    };
    console.log(`${browser.engine}: a click inside the page (button.click(): handler, compositor, ` +
        `putImageData), median of ${pages} pages`);
    console.log(`  input click      ${us('perClick')}, each the mean over 1000`);
    console.log(`  7 clicks + reset ${us('resetEach')}, each the mean over 100`);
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
    const http = await serveFolder(timedDir);
    const disk = pathToFileURL(timedDir + path.sep).href;
    try {
        for (const engine of (process.env.ENGINES ?? engines.join()).split(',')) {
            const browser = await launchBrowser(engine);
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
                await clicks(browser, http.url + 'site/');
            } finally {
                await browser.close();
            }
        }
    } finally {
        await http.close();
    }
} finally {
    await rm(timedDir, {recursive: true});
}
