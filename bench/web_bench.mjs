// Measures the page: the sizes of its pieces, the time from navigation to the first complete
// drawing against a floor page with one empty canvas of the same size, and a click's handler
// and repaint inside the page. Nothing here is asserted; see bench/README.md.
// Usage: node bench/web_bench.mjs [BUILD_WEB_DIR]   (default: build-web; RUNS=15 and
// CLICK_PAGES=7 by default)
import {launchBrowser, serveFolder} from '../tests/web/browser.mjs';

import {mkdtemp, readFile, rm, writeFile, copyFile, readdir} from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.resolve(process.argv[2] ?? path.join(here, '..', 'build-web'));
const runs = Number(process.env.RUNS ?? 15);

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

// The moment the drawing is complete: the first frame after the page says it is ready.
const whenDrawn = () => {
    new MutationObserver((changes, observer) => {
        if (document.documentElement?.dataset.ready !== 'true')
            return;
        observer.disconnect();
        requestAnimationFrame(() => {
            document.documentElement.dataset.drawn = String(performance.now());
        });
    }).observe(document, {subtree: true, attributes: true, attributeFilter: ['data-ready']});
};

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
            const context = await browser.newContext({viewport: {width: 800, height: 700}});
            const page = await context.newPage();
            await page.addInitScript(whenDrawn);
            await page.goto(url);
            const handle = await page.waitForFunction(
                () => document.documentElement.dataset.drawn, null, {timeout: 20000});
            times[name].push(Number(await handle.jsonValue()));
            await context.close();
        }
    }
    console.log(`first complete drawing, from navigation, median of ${runs} alternating runs`);
    const floor = median(times.floor);
    for (const [name] of pages) {
        const value = median(times[name]);
        console.log(`  ${name.padEnd(32)} ${value.toFixed(1).padStart(7)} ms   ` +
            `${(value / floor).toFixed(2)} x floor   (min ${Math.min(...times[name]).toFixed(1)}, ` +
            `max ${Math.max(...times[name]).toFixed(1)})`);
    }
}

// One page's clicks: 1,000 on the input, then 100 times seven and a reset.
async function clickRun(browser, url) {
    const context = await browser.newContext({viewport: {width: 800, height: 700}});
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    const result = await page.evaluate(() => {
        // The texts' share: each text the compositor draws goes through this one function.
        const draw = Module.citacText.draw;
        let textTime = 0;
        let texts = 0;
        Module.citacText.draw = (...args) => {
            const start = performance.now();
            draw(...args);
            textTime += performance.now() - start;
            ++texts;
        };
        const input = document.getElementById('BitBtn1');
        const reset = document.getElementById('Button1');
        for (let i = 0; i < 64; ++i)
            input.click();
        textTime = 0;
        texts = 0;
        const count = 1000;
        const start = performance.now();
        for (let i = 0; i < count; ++i)
            input.click();
        const elapsed = performance.now() - start;
        const perText = textTime / texts;
        const textsPerClick = texts / count;
        const resets = 100;
        const resetStart = performance.now();
        for (let i = 0; i < resets; ++i) {
            for (let j = 0; j < 7; ++j)
                input.click();
            reset.click();
        }
        const resetEach = (performance.now() - resetStart) / resets;
        return {perClick: elapsed / count, perText, textsPerClick, resetEach};
    });
    await context.close();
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
    console.log('a click inside the page (button.click(): handler, compositor, texts, putImageData), ' +
        `median of ${pages} pages`);
    console.log(`  input click      ${us('perClick')}, each the mean over 1000`);
    console.log(`  of which texts   ${median(results.map((result) => result.textsPerClick)).toFixed(2)} ` +
        `texts a click, ${us('perText')} a text`);
    console.log(`  7 clicks + reset ${us('resetEach')}, each the mean over 100`);
}

const browser = await launchBrowser();
const floorDir = await mkdtemp(path.join(os.tmpdir(), 'citac-floor-'));
try {
    await sizes();
    await writeFile(path.join(floorDir, 'index.html'), floorPage);
    await copyFile(path.join(web, 'citac.html'), path.join(floorDir, 'citac.html'));
    const site = await serveFolder(path.join(web, 'site'));
    const floor = await serveFolder(floorDir);
    try {
        await firstDrawing(browser, [['floor', floor.url], ['page (folder site)', site.url],
            ['page (single file over http)', floor.url + 'citac.html']]);
        await clicks(browser, site.url);
    } finally {
        await site.close();
        await floor.close();
    }
} finally {
    await browser.close();
    await rm(floorDir, {recursive: true});
}
